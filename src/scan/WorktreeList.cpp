#include "scan/WorktreeList.h"

#include "base/Literals.h"
#include "base/Paths.h"

namespace {

constexpr qsizetype shortCommitLength = 7;

using Attributes = QMap<QByteArray, QByteArray>;

std::optional<WorktreeSnapshot> worktreeFrom(const Attributes &attributes)
{
    const QByteArray head = attributes.value("HEAD");
    if (!isObjectName(head))
        return std::nullopt;

    WorktreeSnapshot worktree{
        .path = decodedPath(attributes.value("worktree")),
        .head = head.count('0') == head.size() ? QString() : QString::fromLatin1(head),
        .isPrunable = attributes.contains("prunable"),
        .isLocked = attributes.contains("locked"),
        .isDetached = !attributes.contains("branch"),
    };
    constexpr QByteArrayView branches = "refs/heads/";
    const QByteArray reference = attributes.value("branch");
    worktree.branch = worktree.isDetached
        ? u"detached@"_s + QString::fromLatin1(head.left(shortCommitLength))
        : QString::fromUtf8(reference.startsWith(branches) ? reference.mid(branches.size()) : reference);
    return worktree;
}

} // namespace

std::optional<QList<WorktreeSnapshot>> parseWorktreeList(const QByteArray &output, char terminator)
{
    const auto lines = terminatedFields(output, terminator);
    if (!lines || lines->isEmpty() || !lines->last().isEmpty())
        return std::nullopt;

    QList<WorktreeSnapshot> worktrees;
    Attributes attributes;
    bool isFirst = true;
    for (const QByteArray &line : *lines) {
        if (!line.isEmpty()) {
            const QByteArray label = line.left(line.indexOf(' ') < 0 ? line.size() : line.indexOf(' '));
            attributes[label] = line.mid(label.size() + 1);
            continue;
        }
        if (!attributes.value("worktree").startsWith('/'))
            return std::nullopt;
        if (auto worktree = worktreeFrom(attributes)) {
            worktree->isMainCheckout = isFirst;
            worktrees << *worktree;
        } else if (!attributes.contains("bare")) {
            return std::nullopt;
        }
        attributes.clear();
        isFirst = false;
    }
    return worktrees;
}

Result<QList<WorktreeSnapshot>> listWorktrees(const Git &git)
{
    const QStringList command{u"worktree"_s, u"list"_s, u"--porcelain"_s};
    auto output = git.output(command + QStringList{u"-z"_s});
    // Git learned "-z" in 2.36.
    const bool isOldGit = !output && output.error().contains(u"unknown switch");
    if (isOldGit)
        output = git.output(command);
    if (!output)
        return Failure{output.error()};
    const auto worktrees = parseWorktreeList(*output, isOldGit ? '\n' : '\0');
    if (!worktrees)
        return Failure{unreadableGitOutput()};
    return *worktrees;
}
