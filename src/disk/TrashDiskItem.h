#pragma once

#include "disk/DiskReclaimContext.h"
#include "disk/DiskScanResult.h"
#include "model/MassActionStatus.h"
#include "platform/Host.h"

/// Checks one reviewed item again and moves it to the Trash when it passes. It blocks, and it logs nothing.
MassActionStatus trashDiskItem(const Host &host, const QString &path, const DiskScanResult &priorScan,
                               const DiskReclaimContext &context);
