#include "base/Log.h"
#include "base/Paths.h"
#include "base/Text.h"
#include "cleanup/TrashMove.h"
#include "disk/TrashDiskItem.h"
#include "model/Formatters.h"
#include "scan/RunningApplications.h"
#include "store/AppState.h"

namespace {

constexpr qsizetype mostFailuresShown = 3;

/// The line is written with the move, so that quitting in the middle of a run loses none.
TrashMove::Outcome trashAndRecord(const Host &host, const QString &path, quint64 bytes, const DiskScanResult &priorScan,
                                  const DiskReclaimContext &context)
{
    const MassAction::TrashDiskItem kind{path};
    return TrashMove::carryOut(host.places.support, *host.trash, path, kind,
                               RemovalLog::Line::of(kind, lastPathComponent(path), bytes, u"Disk"_s),
                               [&] { return trashDiskItem(host, path, priorScan, context); });
}

/// `unrecorded` holds the sentences of items that moved but have no line in the removal log, `volumeTrashes` the
/// Trashes other than the home Trash that items went to.
ActionMessage summaryOf(const QHash<QString, quint64> &trashed, QStringList failures, const QStringList &unrecorded,
                        const QStringList &volumeTrashes)
{
    const QString moved = u"Moved "_s + counted(trashed.size(), u"item"_s);
    const QString elsewhere = otherTrashesSentence(volumeTrashes);
    if (failures.isEmpty() && unrecorded.isEmpty())
        return ActionMessage::success(
            moved + u" to the Trash: "_s + formattedMemory(bytesCountedOnce(trashed)),
            joinedNonEmpty({u"Everything moved is in the Trash and can be put back. Space is reclaimed when you empty "
                            "the Trash."_s,
                            elsewhere},
                           u" "));

    const QString title = failures.isEmpty() ? moved + u" to the Trash: "_s + formattedMemory(bytesCountedOnce(trashed))
                                             : moved + u" · %1 skipped or failed"_s.arg(failures.size());
    failures += unrecorded;
    failures.removeDuplicates();
    failures.sort();
    return ActionMessage::failure(title,
                                  joinedNonEmpty({failures.mid(0, mostFailuresShown).join(u' '), elsewhere}, u" "));
}

} // namespace

QCoro::Task<> AppState::trashDiskItems(QSet<QString> paths)
{
    if (isTrashingDisk() || paths.isEmpty() || !diskScan())
        co_return;
    const auto guard = holdMutation(u"Moving selected items to Trash"_s);
    if (!guard)
        co_return;
    isTrashingDisk.set(true);
    Log::info(u"trash requested: %1 items"_s.arg(paths.size()));

    const DiskScanResult priorScan = *diskScan();
    const QHash<QString, quint64> sizes = priorScan.itemSizes();
    const SnapshotScanResult fresh = co_await freshScan(settings());
    const auto applications = co_await background(runningApplications, m_host);
    lookAtSettingsFile();
    const DiskReclaimContext context = diskReclaimContext(fresh, applications, settings());

    QStringList ordered = paths.values();
    ordered.sort();
    QHash<QString, quint64> trashed;
    QStringList failures;
    QStringList unrecorded;
    QStringList volumeTrashes;
    for (const QString &path : std::as_const(ordered)) {
        const quint64 bytes = sizes.value(path);
        // An item inside a folder that has just moved went with it.
        if (std::any_of(trashed.keyBegin(), trashed.keyEnd(), std::bind_front(isAtOrUnder, path))) {
            trashed.insert(path, bytes);
            continue;
        }
        const auto [status, isDone] = co_await uninterrupted(trashAndRecord, m_host, path, bytes, priorScan, context);
        if (isDone)
            trashed.insert(path, bytes);
        if (isDone && !status.volumeTrash.isEmpty() && !volumeTrashes.contains(status.volumeTrash))
            volumeTrashes << status.volumeTrash;
        if (status.isFailure())
            (isDone ? unrecorded : failures) << status.text;
    }

    isTrashingDisk.set(false);
    pruneDiskScan({trashed.keyBegin(), trashed.keyEnd()});
    Log::info(u"trash done: %1 moved, %2 skipped or failed"_s.arg(trashed.size()).arg(failures.size()));
    actionMessage.set(summaryOf(trashed, failures, unrecorded, volumeTrashes));
    runDiskScan();
}
