#include "kit/MadeUp.h"

#include "kit/Workspace.h"

#include <QCryptographicHash>

#include <unistd.h>

namespace {

constexpr quint64 someMemory = quint64(100) << 20;

QString hashOf(const QString &text, QCryptographicHash::Algorithm algorithm)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), algorithm).toHex());
}

} // namespace

WorktreeSnapshot MadeUp::worktree(const QString &branch)
{
    const QDateTime touched = QDateTime::currentDateTimeUtc().addDuration(-longAgo);
    return {
        .path = Workspace().root + u"/trees/"_s + branch,
        .branch = branch,
        .head = hashOf(branch, QCryptographicHash::Sha1),
        .headSubject = u"Work on "_s + branch,
        .unpushedCommitCount = 0,
        .behindCommitCount = 0,
        .isDirty = false,
        .dirtyFileCount = 0,
        .modifiedFileCount = 0,
        .untrackedFileCount = 0,
        .lastActivity = touched,
        .lastCommitAt = touched,
    };
}

WorktreeSnapshot MadeUp::mergedWorktree(const QString &branch)
{
    WorktreeSnapshot merged = worktree(branch);
    merged.mergedInto = u"origin/main"_s;
    return merged;
}

ProjectSnapshot MadeUp::project(const QString &name, const QList<WorktreeSnapshot> &worktrees)
{
    WorktreeSnapshot main = worktree(u"main"_s);
    main.path = Workspace().root + u'/' + name;
    main.isMainCheckout = true;
    return {
        .name = name,
        .rootPath = main.path,
        .repositoryIdentifier = main.path + u"/.git"_s,
        .worktrees = QList{main} + worktrees,
    };
}

ProcessListener MadeUp::server(int pid, int port, const QString &folder, double cpuPercent)
{
    return {
        .pid = pid,
        .command = u"node"_s,
        .port = port,
        .workingDirectory = folder,
        .ownWorkingDirectory = folder,
        .cpuPercent = cpuPercent,
        .residentMemoryBytes = someMemory,
        .state = u"S"_s,
        .startTime = u"Mon Jan 5 09:12:44 2026"_s,
        .userID = int(getuid()),
        .executablePath = u"/usr/bin/node"_s,
    };
}

ProcessListener MadeUp::agentChat(int pid, const QString &folder)
{
    ProcessListener chat = server(pid, 0, folder);
    chat.command = u"claude"_s;
    chat.executablePath = Sandbox::home() + u"/.local/bin/claude"_s;
    return chat;
}

ContainerSnapshot MadeUp::container(const QString &stack, const QString &service, const QString &folder)
{
    const QString name = u"%1-%2-1"_s.arg(stack, service);
    return {
        .id = hashOf(name + folder, QCryptographicHash::Sha256),
        .name = name,
        .composeProject = stack,
        .composeService = service,
        .workingDirectory = folder,
        .state = u"running"_s,
        .status = u"Up 2 hours"_s,
        .cpuPercent = 1,
        .residentMemoryBytes = someMemory,
    };
}
