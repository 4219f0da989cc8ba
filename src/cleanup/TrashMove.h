#pragma once

#include "base/Result.h"
#include "cleanup/RemovalLog.h"
#include "model/MassActionStatus.h"

#include <functional>
#include <optional>

class Trash;

/// A move to the Trash under way, kept as a small file in the support folder from before the Trash writes its note
/// until the removal log has the move's line. A kill between the note and the move leaves a note that stands for
/// nothing, a kill after the move leaves the log without its line, and a kill before a worktree's second look ended
/// leaves its folder in the Trash with Git's record still there; the next start finishes each.
class TrashMove
{
public:
    /// Writes the record before anything moves. `worktreeRecord` is the Git folder that holds the record of a worktree
    /// that moves. `line` is the removal log's for when the item is in the Trash, none for a flow that logs nothing. A
    /// record that cannot be written is logged, and the move goes ahead without it.
    static TrashMove begin(const QString &folder, const Trash &trash, const QString &path,
                           std::optional<QString> worktreeRecord, std::optional<RemovalLog::Line> line);

    /// The item is in the Trash: writes its line and drops the record. When the line cannot be written, the record
    /// stays, so that the next start tries again.
    Result<> finish() const;
    /// Nothing moved, or what moved is not to be logged: drops the record.
    void drop() const;

    /// What a step that moves to the Trash came to.
    struct Outcome {
        MassActionStatus status;
        /// The step itself succeeded, even where its line could not be written.
        bool isDone = false;
    };

    /// Carries out `step`, which moves the item at `path` to the Trash, under a record, and writes the line when it
    /// succeeds. A step whose line could not be written is a failure that says it was done all the same.
    static Outcome carryOut(const QString &folder, const Trash &trash, const QString &path, const MassActionKind &kind,
                            const std::optional<RemovalLog::Line> &line, const std::function<MassActionStatus()> &step);

    /// Finishes every move whose record a kill or a crash left in `folder`: removes the notes of our own that stand
    /// for no item, puts back a worktree whose record Git still has, and writes the line of an item that reached the
    /// Trash when the log lacks it. It logs what it did, and gives the sentences that the user must read of it.
    static QStringList finishInterrupted(const QString &folder, Trash &trash);

private:
    TrashMove(QString file, QString folder, std::optional<RemovalLog::Line> line)
        : m_file(std::move(file)), m_folder(std::move(folder)), m_line(std::move(line))
    {
    }

    QString m_file;
    QString m_folder;
    std::optional<RemovalLog::Line> m_line;
};

/// Where in the Trash what moved lies, when that is not the home Trash, the one that the program opens: "Some of it is
/// in the Trash of its own drive, /media/ada/disk/.Trash-1000.", or nothing.
QString otherTrashesSentence(const QStringList &volumeTrashes);
