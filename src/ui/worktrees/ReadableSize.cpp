#include "ui/worktrees/ReadableSize.h"

#include "base/Literals.h"
#include "model/Formatters.h"

QString readableSize(quint64 bytes)
{
    constexpr quint64 halfAMegabyte = 1 << 19;
    return bytes > 0 && bytes < halfAMegabyte ? u"under 1 MB"_s : formattedMemory(bytes);
}
