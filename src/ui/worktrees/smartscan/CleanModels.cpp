#include "ui/worktrees/smartscan/CleanModels.h"

#include "base/Literals.h"
#include "base/Text.h"
#include "cleanup/TrashMove.h"
#include "ui/worktrees/ReadableSize.h"
#include "ui/worktrees/smartscan/CategoryTexts.h"

#include <algorithm>

namespace {

constexpr qsizetype mostLeftAloneListed = 12;

struct Tally {
    int items = 0;
    int started = 0;
    int cleaned = 0;
    int partly = 0;
    int failed = 0;

    void add(const MassActionStatus &status)
    {
        ++items;
        started += status.state != MassActionStatus::State::pending;
        cleaned += status.isDone();
        partly += status.isFailure() && !status.isDone() && !status.leftAlone();
        failed += status.leftAlone();
    }

    int finished() const { return cleaned + partly + failed; }
    double progress() const { return double(finished()) / std::max(items, 1); }
    QString cleanedOfAll() const { return u"%1 of %2"_s.arg(cleaned).arg(items); }
    QString leftAlone() const
    {
        return dotted({partly > 0 ? u"%1 done in part"_s.arg(partly) : QString(),
                       failed > 0 ? u"%1 left alone"_s.arg(failed) : QString()});
    }
    bool hasTrouble() const { return partly + failed > 0; }
};

QString stepLine(const MassActionItem &item)
{
    if (isAnyOf<MassAction::ArchiveProject>(item.kind))
        return u"Archiving "_s + item.title;
    if (isAnyOf<MassAction::PruneRecord>(item.kind))
        return u"Fixing the record for "_s + item.title;
    return (categoryOf(item.kind) == CleanupCategory::servers ? u"Stopping "_s : u"Moving to the Trash: "_s)
        + item.title;
}

StageStep stepOf(CleanupCategory category, const Tally &tally)
{
    const QString detail = dotted({tally.cleanedOfAll(), tally.leftAlone()});
    if (tally.finished() == tally.items)
        return {category, detail, tally.hasTrouble() ? StepState::failed : StepState::done};
    if (tally.started > 0)
        return {category, detail, StepState::working, tally.progress()};
    return {category, detail, StepState::waiting};
}

bool allSkippedChanged(const SmartScanReport &report)
{
    return std::ranges::all_of(report.skipped, &SmartScanReport::Skipped::changedSinceScan);
}

QString headline(const SmartScanReport &report)
{
    if (report.freedBytes > 0)
        return u"Cleaned "_s + readableSize(report.freedBytes);
    if (report.done.isEmpty() && report.partlyDone.isEmpty())
        return u"Nothing changed"_s;
    return report.skipped.isEmpty() && report.partlyDone.isEmpty() ? u"All done"_s : u"Partly done"_s;
}

QString outcomeLine(const SmartScanReport &report)
{
    const QString partly = report.partlyDone.isEmpty()
        ? QString()
        : counted(report.partlyDone.size(), u"item was"_s, u"items were"_s) + u" not done in full."_s;
    const QString leftAlone = report.skipped.isEmpty()
        ? QString()
        : counted(report.skipped.size(), u"item was"_s, u"items were"_s) + u" left alone."_s;
    if (report.done.isEmpty() && partly.isEmpty()) {
        return allSkippedChanged(report)
            ? u"Everything you picked had changed since the scan, so Velk Zeduv left it alone."_s
            : u"Nothing you picked could be cleaned. The reasons are below."_s;
    }
    if (report.done.isEmpty())
        return joinedNonEmpty({partly, leftAlone, u"Each line below says what was done and what is left."_s}, u" ");
    if (report.freedBytes > 0) {
        return joinedNonEmpty({u"It stays in the Trash until you empty it, so you can put anything back."_s,
                               otherTrashesSentence(report.volumeTrashes), partly, leftAlone},
                              u" ");
    }
    if (!partly.isEmpty())
        return joinedNonEmpty({otherTrashesSentence(report.volumeTrashes), partly, leftAlone}, u" ");
    return joinedNonEmpty({leftAlone.isEmpty() ? u"Everything you picked is taken care of."_s
                                               : leftAlone + u" The rest is taken care of."_s,
                           otherTrashesSentence(report.volumeTrashes)},
                          u" ");
}

} // namespace

CleaningModel CleaningModel::of(const MassCleanupRun &run)
{
    Tally all;
    QMap<CleanupCategory, Tally> byCategory;
    const MassActionItem *current = nullptr;
    for (const MassActionItem &item : run.items) {
        const MassActionStatus status = run.statuses.value(item.id);
        all.add(status);
        byCategory[categoryOf(item.kind)].add(status);
        if (!current && status.state == MassActionStatus::State::running)
            current = &item;
    }

    CleaningModel model{
        .title = all.cleanedOfAll() + u" cleaned"_s,
        .suffix = all.leftAlone(),
        .subtitle = current ? stepLine(*current) : u"Checking everything first"_s,
        .progress = all.progress(),
    };
    for (const CleanupCategory category : listedCategories) {
        if (byCategory.contains(category))
            model.steps << stepOf(category, byCategory[category]);
    }
    return model;
}

DoneModel DoneModel::of(const std::optional<SmartScanReport> &report)
{
    if (!report)
        return {.title = u"Done"_s};
    DoneModel model{
        .title = headline(*report),
        .subtitle = outcomeLine(*report),
        .offersTrash = report->freedBytes > 0,
        .leftAlone = report->skipped.mid(0, mostLeftAloneListed),
        .leftAloneCount = report->skipped.size(),
        .leftAloneFooter = allSkippedChanged(*report)
            ? u"They changed after the scan, so Velk Zeduv did not touch them."_s
            : u"Each line says why Velk Zeduv could not clean it."_s,
        .partlyDone = report->partlyDone.mid(0, mostLeftAloneListed),
        .partlyDoneCount = report->partlyDone.size(),
    };
    for (const CleanupCategory category : listedCategories) {
        const CategoryTexts texts = CategoryTexts::of(category);
        if (const int count = report->done.value(category); count > 0)
            model.tiles.append({texts.tileLabel, QString::number(count), texts.outcome});
    }
    return model;
}
