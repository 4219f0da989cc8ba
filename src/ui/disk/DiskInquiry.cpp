#include "ui/disk/DiskInquiry.h"

#include "base/Literals.h"
#include "base/Paths.h"
#include "base/Text.h"
#include "model/Formatters.h"
#include "ui/disk/DiskPageItem.h"

#include <QFileInfo>

namespace {

QString verdictLabel(const DiskVerdict &verdict)
{
    if (verdict.isSafe())
        return u"Safe to remove"_s;
    return verdict.isInUse() ? u"In use"_s : u"Review first"_s;
}

} // namespace

QString inquiryPath(const DiskPageItem &item, const QString &home)
{
    if (!QFileInfo::exists(item.id))
        return home;
    return item.isDirectory ? item.id : parentPath(item.id);
}

QString inquiryPrompt(const DiskPageItem &item)
{
    const QString files = item.fileCount > 1 ? counted(item.fileCount, u"file"_s) : QString();
    const QStringList lines = {
        u"Velk Zeduv (my dev-environment monitor) lists this as reclaimable disk space. Explain it to me before I "
        u"decide anything."_s,
        {},
        u"Item: %1 (%2)"_s.arg(item.title, item.id),
        u"Size: "_s + dotted({formattedMemory(item.bytes), files}),
        u"Category: "_s + dotted({kindMeta()[item.kind].name, item.subtitle}),
        u"Velk Zeduv's verdict: %1. %2"_s.arg(verdictLabel(item.verdict), item.verdict.reason),
        {},
        u"What is this folder for and which tool writes to it? What happens if I move it to the Trash: what is lost "
        u"for good, what regenerates, what could break? Is there a built-in way to shrink it, like a cleanup command "
        u"or a setting? Explain first. Do not delete, move, or change anything yourself."_s,
    };
    return lines.join(u'\n');
}
