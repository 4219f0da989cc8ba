#pragma once

#include "disk/insight/FolderSizes.h"
#include "disk/insight/ToolingHolder.h"
#include "platform/Places.h"

/// The folders of agent tools that hold a megabyte or more, largest first.
QList<ToolingHolder> toolingHolders(const Places &places, FolderSizes &sizes);
