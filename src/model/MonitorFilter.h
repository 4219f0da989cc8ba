#pragma once

/// Which rows the Running page lists.
enum class MonitorFilter { all, running, paused, stale, hot };
