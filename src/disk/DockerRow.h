#pragma once

#include "disk/DiskItems.h"
#include "platform/Host.h"

namespace DiskReclaimScanner {

/// What Docker itself says it could give back, as a row that is only shown. It blocks while Docker is asked.
std::optional<ToolCacheItem> dockerReclaimable(const Host &host);

} // namespace DiskReclaimScanner
