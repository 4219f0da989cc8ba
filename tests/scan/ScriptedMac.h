#pragma once

#include "kit/Sandbox.h"
#include "kit/TestFiles.h"
#include "platform/Host.h"

#include <unistd.h>

/// A made-up Mac whose ps and lsof answer only to the arguments that the real ones are given.
struct ScriptedMac {
    struct Process {
        int pid = 0;
        int parent = 1;
        QString path;
        double cpu = 0;
        int megabytes = 1;
        int port = 0;
        QString folder = u"/"_s;
        QString arguments;
        int userID = int(getuid());
    };

    /// Replaces the answer called "table", "usage", "load", "arguments", "ports", "folders" or "files" by these
    /// commands.
    static void answer(const QString &name, const QByteArray &commands) { script(name, commands); }

    static Host with(const QList<Process> &processes)
    {
        const QString start = u"Mon Jan  5 09:12:44 2026"_s;
        QMap<QString, QString> texts{{u"ports"_s, {}}};
        for (const Process &process : processes) {
            const auto add = [&](const QString &name, const QVariantList &columns) {
                texts[name] +=
                    QString::number(process.pid) + u' ' + QVariant(columns).toStringList().join(u' ') + u'\n';
            };
            add(u"table"_s, {process.parent, process.userID, 0, u"S ??"_s, start, process.path});
            add(u"usage"_s, {process.userID, start, u"S"_s, process.cpu, process.megabytes * 1024, 0});
            add(u"load"_s, {process.parent, process.cpu, process.megabytes * 1024, process.path});
            add(u"arguments"_s, {process.path, process.arguments});
            texts[u"folders"_s] += u"p%1\nfcwd\nn%2\n"_s.arg(QString::number(process.pid), process.folder);
            texts[u"files"_s] += u"p%1\nfcwd\ntDIR\nn%2\nftxt\ntREG\nn%3\n"_s.arg(QString::number(process.pid),
                                                                                  process.folder, process.path);
            if (process.port > 0)
                texts[u"ports"_s] += u"p%1\nf3\nn*:%2\n"_s.arg(process.pid).arg(process.port);
        }
        for (const auto &[name, text] : texts.asKeyValueRange())
            answer(name, "cat <<'END'\n" + text.toUtf8() + "END\n");

        const QString program = script(u"ps-and-lsof"_s, R"(cd "${0%/*}"; case "$*" in
            "-axo pid=,ppid=,uid=,nice=,stat=,tty=,lstart=,comm=") exec ./table;;
            "-axo pid=,uid=,lstart=,state=,pcpu=,rss=,nice=") exec ./usage;;
            "-axo pid=,ppid=,pcpu=,rss=,comm=") exec ./load;;
            "-ww -o pid=,args= -p "*) exec ./arguments;;
            *" -iTCP -sTCP:LISTEN -Fpn") exec ./ports;;
            "-a -p "*" -d cwd -Fpcn") exec ./folders;;
            "-p "*" -Fpftn") exec ./files;;
            *) exit 2;;
        esac)");
        return macHost({{{Tool::ps, {program}}, {Tool::lsof, {program}}}});
    }
};
