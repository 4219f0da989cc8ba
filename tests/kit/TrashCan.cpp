#include "kit/TrashCan.h"

#include "base/Files.h"
#include "base/Lists.h"
#include "base/Paths.h"
#include "base/Shell.h"
#include "kit/Sandbox.h"

#include <QRegularExpression>

namespace {

const QString deletionDate = uR"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d )"_s;

QString outputOf(const QString &command)
{
    const auto outcome = Shell::run(u"/bin/sh"_s, {u"-c"_s, command}, 60s, {.currentDirectory = Sandbox::root()});
    EXPECT_TRUE(outcome && outcome->exitCode != 127) << command;
    return outcome ? QString::fromUtf8(outcome->standardOutput) : QString();
}

} // namespace

QStringList trashedPaths()
{
    // A name may hold a line break, so an entry ends only where the next date begins.
    const QStringList all = outputOf(u"trash-list"_s).split(QRegularExpression(u"(^|\n)"_s + deletionDate + u"|\n$"_s));
    QStringList ours = filtered(all, [](const QString &path) { return isAtOrUnder(path, Sandbox::root()); });
    ours.sort();
    return ours;
}

bool restoreFromTrash(const QString &path)
{
    const QRegularExpression entry(uR"((\d+) )"_s + deletionDate + QRegularExpression::escape(path) + u'\n');
    const QString number = entry.match(outputOf(u"echo | trash-restore"_s)).captured(1);
    if (number.isEmpty() || entryExists(path))
        return false;
    outputOf(u"echo "_s + number + u" | trash-restore"_s);
    return entryExists(path);
}
