#pragma once

#include <QtGlobal>

/// The bytes of memory that the machine has, or 0 when it does not say.
quint64 physicalMemory();
