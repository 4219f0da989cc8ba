#include "disk/insight/LaunchAgentInspector.h"

#include "base/Lists.h"
#include "disk/insight/RepeatedLine.h"
#include "kit/Sandbox.h"
#include "kit/TestFiles.h"

#include <plist/plist.h>

using testing::ElementsAre;

namespace {

QByteArray xmlJob(const QByteArray &label, const QByteArray &members = {})
{
    return R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict><key>Label</key><string>)" + label
        + "</string>" + members + "</dict></plist>";
}

QByteArray asBinary(const QByteArray &xml)
{
    plist_t list = nullptr;
    plist_from_xml(xml.constData(), quint32(xml.size()), &list);
    char *bytes = nullptr;
    quint32 size = 0;
    plist_to_bin(list, &bytes, &size);
    const QByteArray binary(bytes, size);
    free(bytes);
    plist_free(list);
    return binary;
}

/// A log of two megabytes whose last 400 lines hold so many that differ only in their numbers.
QString writeLog(int repeats)
{
    QByteArray log = QByteArray(2 << 20, 'a') + '\n';
    for (int line = 0; line < 400; ++line)
        log += line < repeats ? "retry " + QByteArray::number(line) + " of 7fa3\n \n" : QByteArray(line, 'z') + '\n';
    return writeFile(Sandbox::home() + u"/sync.log"_s, log);
}

} // namespace

TEST(LaunchAgentInspector, FindsRestartLoopsAndFloodedLogs)
{
    const QString launchctl = script(u"launchctl"_s, R"sh(case "$1 $2" in
        "print gui/$(id -u)/calm") runs=19 ;;
        "print gui/$(id -u)/noisy") exit 113 ;;
        *) runs=20 ;;
        esac
        printf "job = {\n\t\tstate = inner\n\tstate = waiting\n\truns = $runs\n\tlast exit code = 78: No such\n}\n")sh");
    const QString codesign = script(u"codesign"_s, R"(echo "$4: sealed resource $1 $2 $3" >&2; exit 1)");
    const Host host = macHost({{{Tool::launchctl, {launchctl}}, {Tool::codesign, {codesign}}}});
    const QByteArray program = writeFile(Sandbox::home() + u"/Sync.app/Contents/MacOS/sync"_s).toUtf8();
    const std::pair<QString, QByteArray> files[] = {
        {u"a.plist"_s,
         xmlJob("noisy",
                "<key>ProgramArguments</key><array><string>/bin/sync</string>"
                "<string>--log=~/sync.log</string></array>")},
        {u"b.plist"_s, asBinary(xmlJob("looping", "<key>Program</key><string>" + program + "</string>"))},
        {u"calm.plist"_s, xmlJob("calm")},
        {u"disabled.plist"_s, xmlJob("disabled", "<key>Disabled</key><true/>")},
        {u"periodic.plist"_s, xmlJob("periodic", "<key>StartInterval</key><integer>60</integer>")},
        {u"other.PLIST"_s, xmlJob("other")},
        {u"cut.plist"_s, asBinary(xmlJob("cut")).chopped(9)},
        {u"array.plist"_s, "<plist><array/></plist>"},
        {u"empty.plist"_s, ""},
    };
    for (const auto &[name, contents] : files)
        writeFile(Sandbox::home() + u"/Library/LaunchAgents/"_s + name, contents);
    writeLog(400);

    const auto problems = LaunchAgentInspector::problems(host);

    ASSERT_THAT(mapped(problems, &LaunchAgentProblem::summary),
                ElementsAre(u"looping: restarted 20 times, last exit 78: No such; "
                            "app signature broken (sealed resource --verify --deep --strict)"_s,
                            u"noisy: sync.log repeats one line 400 of its last 400 lines"_s));
    EXPECT_EQ(problems[0].state, u"waiting"_s);
    EXPECT_EQ(problems[0].appPath, Sandbox::home() + u"/Sync.app"_s);
    EXPECT_EQ(problems[1].program, u"/bin/sync"_s);
}

TEST(LaunchAgentInspector, ALineMustFillThreeFifthsOfALargeLog)
{
    EXPECT_EQ(repeatedLineInLog(writeLog(240)).value().line, u"retry 239 of 7fa3"_s);
    EXPECT_FALSE(repeatedLineInLog(writeLog(239)));
    EXPECT_FALSE(
        repeatedLineInLog(writeFile(Sandbox::home() + u"/small.log"_s, QByteArray("same\n").repeated(200'000))));
}
