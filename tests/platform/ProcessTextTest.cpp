#include "platform/macos/ProcessText.h"

#include "kit/Sandbox.h"
#include "kit/TestFiles.h"
#include "platform/linux/InstalledApplications.h"
#include "platform/linux/ProcText.h"
#include "platform/linux/ProcessNames.h"

#include <sys/sysmacros.h>

using testing::ElementsAre;
using testing::Optional;

TEST(ProcText, ReadsTheFieldsAfterANameThatImitatesThem)
{
    const QByteArray text = "42 (a) Z 1 (b) S 7 42 42 34816 42 0 0 0 0 0 30 12 0 0 25 -5 3 0 9000 1000 250 0\n";

    const ProcStat stat = parseProcStat(text).value();

    EXPECT_EQ(stat.name, "a) Z 1 (b");
    EXPECT_EQ(std::tuple(stat.pid, stat.state, stat.parentPID, stat.nice), std::tuple(42, 'S', 7, -5));
    EXPECT_EQ(std::tuple(stat.cpuTicks, stat.startTicks, stat.residentPages), std::tuple(42u, 9000u, 250u));
    for (qsizetype size = 0; size <= text.indexOf("250"); ++size)
        EXPECT_FALSE(parseProcStat(text.first(size))) << size;
}

TEST(ProcText, TellsTheKernelsOwnThreadsByTheirFlag)
{
    const auto isKernelThread = [](QByteArrayView flags) {
        const QByteArray text = "2 (kworker/u8:2+flush-254:0) I 2 0 0 0 -1 " + flags.toByteArray()
            + " 0 0 0 0 0 3 0 0 20 0 1 0 22 0 0 18446744073709551615 0 0 0 0 0 0 0 2147483647 0 1 0 0\n";
        return parseProcStat(text).value().isKernelThread();
    };
    EXPECT_TRUE(isKernelThread("69238880"));
    EXPECT_FALSE(isKernelThread("4194560"));
}

TEST(ProcText, ReadsOnlyListeningSocketsAndRefusesADamagedList)
{
    const QByteArray text = "  sl  local_address rem_address   st\n"
                            "   0: 00000000000000000000000001000000:0BB8 0:0000 0A 0:0 00:0 0  1000  0 77 1\n"
                            "   1: 0100007F:0BB9 0100007F:D431 01 0:0 00:0 0  1000  0 78 1\n";

    EXPECT_EQ(parseListeningSockets(text), (QHash<quint64, int>{{77, 3000}}));
    EXPECT_FALSE(parseListeningSockets(text + "   2: 0100007F:0BBA\n"));
    EXPECT_FALSE(parseListeningSockets(""));
}

TEST(ProcText, ReadsTheFilesThatAProcessMapsBindsAndWatches)
{
    // A library mapped in three parts, a name with a blank and a line break, memory of no file, a file that is gone.
    const QByteArray maps = "7f00-7f10 r--p 00000000 08:01 12 /usr/lib/libz.so.1\n"
                            "7f10-7f20 r-xp 00001000 08:01 12 /usr/lib/libz.so.1\n"
                            "7f20-7f30 rw-p 00000000 00:00 0 \n"
                            "7f30-7f40 r--s 00000000 08:01 13                       /w/my pack\\012idx\n"
                            "7f40-7f50 rw-p 00000000 00:00 0                          [heap]\n"
                            "7f50-7f60 r--p 00000000 08:01 14 /w/gone.bin (deleted)\n"
                            "7f60-7f70 r--p 00000000 08:01 12 /usr/lib/libz.so.1\n";
    EXPECT_THAT(parseMappedPaths(maps), ElementsAre("/usr/lib/libz.so.1", "/w/my pack\nidx", "/w/gone.bin (deleted)"));

    const QByteArray sockets = "Num       RefCount Protocol Flags    Type St Inode Path\n"
                               "0000000000000000: 00000002 00000000 00010000 0001 01 41 /w/run/my app.sock\n"
                               "0000000000000000: 00000002 00000000 00010000 0001 01 42 @/tmp/abstract\n"
                               "0000000000000000: 00000003 00000000 00000000 0001 03 43\n";
    EXPECT_EQ(parseBoundUnixSockets(sockets), (QHash<quint64, QByteArray>{{41, "/w/run/my app.sock"}}));
    EXPECT_FALSE(parseBoundUnixSockets(sockets + "0000000000000000: 00000002\n"));
    EXPECT_FALSE(parseBoundUnixSockets(""));

    // The kernel writes the device as major << 20 | minor, and both numbers in hexadecimal.
    const QByteArray inotify = "pos:\t0\nflags:\t02000000\nmnt_id:\t15\nino:\t1057\n"
                               "inotify wd:2 ino:1f4 sdev:800011 mask:302 ignored_mask:0 fhandle-bytes:8\n"
                               "inotify wd:1 ino:a sdev:fd00000 mask:302 ignored_mask:0 fhandle-bytes:8\n";
    const QList<WatchedFile> watched{{makedev(8, 17), 500}, {makedev(253, 0), 10}};
    EXPECT_EQ(parseInotifyWatches(inotify), watched);
}

TEST(ProcText, TellsAServiceFromWhatTheDesktopLaunched)
{
    const auto service = [](const QByteArray &unit) {
        return serviceName(parseControlGroup("1:cpu:/\n0::/user.slice/user@1000.service/" + unit + '\n'));
    };
    EXPECT_EQ(service("app.slice/syncthing.service"), u"syncthing"_s);
    EXPECT_TRUE(service("app.slice/app-dropbox@autostart.service"));
    EXPECT_FALSE(service("app.slice/app-org.kde.konsole@1f2e.service"));
    EXPECT_FALSE(service("app.slice/vte-spawn-1f2e.scope"));
}

TEST(ProcText, ReadsTheMountsWithTheNamesThatTheKernelEscaped)
{
    const QByteArray table =
        "22 1 254:0 / / rw,relatime shared:1 - ext4 /dev/vda rw\n"
        "75 22 254:0 /home/ada/my\\040work/packages /srv/web\\040app rw,relatime - ext4 /dev/vda rw\n"
        // A colon of a layer's name, the two colons before a layer of data only, a comma in the upper one.
        "76 22 0:44 / /merged rw - overlay overlay rw,lowerdir=/lower\\072one:/lower/two::/data,upperdir=/up\\054per,"
        "workdir=/work,uuid=on\n"
        // As older kernels wrote it: the text that its maker gave.
        "77 22 0:45 / /older rw - overlay overlay rw,lowerdir=/a\\134:b:/c,upperdir=/u,workdir=/w\n";

    EXPECT_THAT(
        parseMountTable(table),
        Optional(ElementsAre(Mount{22, makedev(254, 0), u"/"_s, u"/"_s, {}},
                             Mount{75, makedev(254, 0), u"/home/ada/my work/packages"_s, u"/srv/web app"_s, {}},
                             Mount{76,
                                   makedev(0, 44),
                                   u"/"_s,
                                   u"/merged"_s,
                                   {u"/up,per"_s, u"/lower:one"_s, u"/lower/two"_s, u"/data"_s},
                                   u"/work"_s},
                             Mount{77, makedev(0, 45), u"/"_s, u"/older"_s, {u"/u"_s, u"/a:b"_s, u"/c"_s}, u"/w"_s})));
    for (const QByteArray &damaged :
         {QByteArray(), table + "78 22 0:46 / /x rw\n", "x 1 254:0 / / rw - ext4 a rw\n"_ba})
        EXPECT_FALSE(parseMountTable(damaged)) << damaged.toStdString();
}

TEST(InstalledApplications, OwnTheirOwnFolderButNoSharedOne)
{
    const QString home = Sandbox::home();
    const auto install = [&](const QString &name, const QString &program, const QString &more = {}) {
        QFile::setPermissions(writeFile(home + program), QFile::ReadOwner | QFile::ExeOwner);
        writeFile(home + u"/.local/share/applications/%1.desktop"_s.arg(name),
                  u"[Desktop Entry]\nName=%1\nExec=env A=1 \"%2\" %F\n%3\n[Desktop Action new]\nName=New\n"_s
                      .arg(name, home + program, more)
                      .toUtf8());
    };
    install(u"Studio"_s, u"/apps/my studio/bin/studio.sh"_s);
    install(u"Term"_s, u"/.cargo/bin/term"_s);
    install(u"Top"_s, u"/apps/top/top"_s, u"Terminal=true"_s);
    install(u"Notebook"_s, u"/apps/conda/bin/python3"_s);

    const InstalledApplications installed(home);

    EXPECT_EQ(installed.owning(home + u"/apps/my studio/runtime/bin/java"_s), u"Studio"_s);
    EXPECT_EQ(installed.owning(home + u"/.cargo/bin/term"_s), u"Term"_s);
    for (const QString path : {"/.cargo/bin/trunk", "/apps/top/top", "/apps/conda/bin/python3"})
        EXPECT_EQ(installed.owning(home + path), QString()) << path;
    EXPECT_TRUE(isInstalledPart(u"/usr/lib/x86_64-linux-gnu/libexec/kdeconnectd"_s));
    for (const QString path : {"/usr/bin/node", "/snap/node/9/bin/node", "/usr/lib/node_modules/esbuild/bin/esbuild"})
        EXPECT_FALSE(isInstalledPart(path)) << path;
}

TEST(ProcessText, ReadsTheTableOfAMac)
{
    const QList<ProcessRecord> table =
        parseTable("  10     1  501  0 Ss   ttys001  Mon Jan  5 09:12:44 2026     -zsh\n"
                   "  11     1   -2 -5 Ss   ??       Mon Jan  5 09:12:44 2026     /Apps/My  App.app/Contents/My  App\n"
                   "  12    10  501  0 Z    ttys001  Mon Jan  5 09:12:44 2026     <defunct>\n"
                   "  13    10  501  x S    ttys001  Mon Jan  5 09:12:44 2026     node\n"
                   "  14    10  501  0 S    ttys001  Mon Jan  5 09:12:44 2026\n");

    ASSERT_EQ(table.size(), 2);
    EXPECT_EQ(table[0].startTime, u"Mon Jan 5 09:12:44 2026"_s);
    EXPECT_TRUE(table[0].leadsTerminalSession);
    EXPECT_FALSE(table[1].leadsTerminalSession);
    EXPECT_EQ(table[1].command, u"My  App"_s);
    EXPECT_EQ(table[1].nice, -5);
}

TEST(ProcessText, LeavesOutUsageThatIsNoNumber)
{
    const auto usage = parseProcessUsage("10 501 Mon Jan  5 09:12:44 2026 R+  87.5 2048 10\n"
                                         "11 501 Mon Jan  5 09:12:44 2026 S    nan 2048  0\n"
                                         "12 501 Mon Jan  5 09:12:44 2026 S    0.0   -1  0\n");

    EXPECT_THAT(usage.keys(), ElementsAre(10));
    EXPECT_EQ(usage[10].cpuPercent, 87.5);
    EXPECT_EQ(usage[10].residentMemoryBytes, 2u << 20);
}

TEST(ProcessText, ReadsEachPortOnceAndRefusesADamagedList)
{
    EXPECT_THAT(parseListeningPorts("p7\nf4\nn*:3000\nf5\nn[::1]:3000\np5\nf9\nn127.0.0.1:80\n"),
                Optional(ElementsAre(ListeningPort{5, 80}, ListeningPort{7, 3000})));
    for (const char *damaged : {"n*:3000\n", "p7\nn*:http\n", "p7\nn*:70000\n", "please wait\n", "lsof: oops\n"})
        EXPECT_FALSE(parseListeningPorts(damaged)) << damaged;
}

TEST(ProcessText, TellsHowAProcessHoldsEachFile)
{
    const QByteArray output =
        "p7\nfcwd\ntDIR\nn/w/shop\nftxt\ntREG\nn/w/shop/bin/node\nftxt\ntREG\nn/w/shop/lib/addon.dylib\n"
        "fmem\ntREG\nn/w/shop/pack.idx\nf3\ntREG\nn/w/shop/log.txt\nf4\ntunix\nn/w/shop/app.sock\n"
        "f5\ntunix\nn/run/other.sock type=STREAM\nf6\ntunix\nn->0x1234\nf7\ntIPv4\nn*:3000\np8\n";
    const QList<HeldFile> files{{u"/w/shop/bin/node"_s, Hold::mapped}, {u"/w/shop/lib/addon.dylib"_s, Hold::mapped},
                                {u"/w/shop/pack.idx"_s, Hold::mapped}, {u"/w/shop/log.txt"_s, Hold::open},
                                {u"/w/shop/app.sock"_s, Hold::socket}, {u"/run/other.sock"_s, Hold::socket}};
    EXPECT_EQ(parseHeldFiles(output), (QHash<int, HeldFiles>{{7, {files}}, {8, {}}}));
}

TEST(ProcessText, UndoesTheEscapesInAPath)
{
    EXPECT_EQ(parseFirstPaths("p7\ncnode\nfcwd\nn/sh\\xc3\\xb6p\\nb\\\\n\\\nn/other\np8\nfcwd\nnno access\n"),
              (QHash<int, QString>{{7, u"/shöp\nb\\n\\"_s}}));
}
