#include "ui/worktrees/smartscan/ResultsModel.h"

#include "base/Lists.h"
#include "base/Text.h"
#include "model/Formatters.h"
#include "model/Wording.h"
#include "store/AppState.h"
#include "ui/worktrees/ReadableSize.h"
#include "ui/worktrees/smartscan/CategoryTexts.h"

#include <algorithm>

namespace {

bool areAll(const QList<CleanupPlanItem> &items, CleanupPlanItem::Source source)
{
    return std::ranges::all_of(items, [&](const CleanupPlanItem &item) { return item.source == source; });
}

/// The category's figure. Where it has neither a size nor a word of its own, `bareSuffix` follows the count.
QString figureOf(const CategoryReview &review, const QString &bareSuffix)
{
    const QString count = QString::number(review.picked.size());
    if (review.items.isEmpty())
        return u"None"_s;
    if (review.category == CleanupCategory::servers)
        return count + u" running"_s;
    if (review.category == CleanupCategory::records)
        return count + u" broken"_s;
    return review.bytes > 0 ? readableSize(review.bytes) : count + bareSuffix;
}

CategoryReview reviewOf(CleanupCategory category, const CleanupPlan &plan, const QSet<QString> &selection,
                        const AppState &state)
{
    CategoryReview review{.category = category,
                          .items = plan.itemsIn(category),
                          .isSkipped = state.smartScanSkippedCategories().contains(category)};
    review.picked.reserve(review.items.size());
    for (const CleanupPlanItem &item : std::as_const(review.items)) {
        if (selection.contains(item.id))
            review.picked << item.id;
    }
    const CleanupPlan part{.items = review.items};
    review.bytes = part.bytes(review.picked);
    review.memoryBytes = part.memoryBytes(review.picked);
    review.isMeasuring = review.items.isEmpty() && state.isDiskScanning()
        && (category == CleanupCategory::disk || (category == CleanupCategory::worktrees && !state.diskScan()));
    return review;
}

ResultsModel::Basis basisOf(const AppState &state)
{
    return {.plan = state.cleanupPlanKey(),
            .isDiskScanning = state.isDiskScanning(),
            .excluded = state.smartScanExcluded(),
            .skipped = state.smartScanSkippedCategories()};
}

ResultsModel::NeedsYou needsYouOf(const CleanupPlan &plan)
{
    const qsizetype unsaved = plan.decisionRows.size();
    const qsizetype quiet = plan.inactiveProjects.size();
    return {
        .count = unsaved + quiet,
        .title = joinedNonEmpty({unsaved > 0 ? Wording::worktrees(unsaved) + u" with unsaved work"_s : QString(),
                                 quiet > 0 ? counted(quiet, u"quiet project"_s) : QString()},
                                u" and "),
        .detail = unsaved > 0 ? u"Uncommitted or unpushed changes. Look before anything goes."_s
                              : u"Projects nobody has touched in a while. Archive or keep them."_s,
        .filter = unsaved > 0 ? WorktreeKindFilter::decision : WorktreeKindFilter::inactive,
    };
}

QString pickedHeadline(qsizetype count, quint64 bytes)
{
    if (count == 0)
        return u"Nothing picked"_s;
    return (bytes > 0 ? readableSize(bytes) : counted(count, u"thing"_s)) + u" ready to clean"_s;
}

QString scannedLine(const AppState &state, qsizetype count)
{
    const std::optional<QDateTime> &scannedAt = state.smartScanHistory().lastScanAt;
    return joinedNonEmpty({scannedAt ? u"Scanned "_s + coarseAgo(*scannedAt, state.now()) : QString(),
                           count > 0 ? counted(count, u"item"_s) : QString(),
                           u"Nothing is cleaned until you click Clean up."_s},
                          u". ");
}

QString summaryOf(const ResultsModel &model, quint64 bytes)
{
    if (model.selection.isEmpty())
        return u"Tick a category to clean it"_s;
    const qsizetype servers =
        findBy(model.categories, &CategoryReview::category, CleanupCategory::servers)->picked.size();
    return dotted({counted(model.selection.size(), u"item"_s),
                   bytes > 0 ? readableSize(bytes) + u" to the Trash"_s : QString(),
                   servers > 0 ? counted(servers, u"server"_s) + u" stop"_s : QString()});
}

} // namespace

Qt::CheckState CategoryReview::checkState() const
{
    if (picked.isEmpty())
        return Qt::Unchecked;
    return picked.size() == items.size() ? Qt::Checked : Qt::PartiallyChecked;
}

QString CategoryReview::note() const
{
    if (items.isEmpty())
        return isMeasuring ? u"Measuring build caches and agent leftovers"_s : u"Nothing found"_s;
    // A note promises only what is true of every item: agent output does not come back, and an orphan is no merged
    // work.
    const QString count = QString::number(items.size());
    switch (category) {
    case CleanupCategory::worktrees:
        return count + u" merged, pushed and clean"_s;
    case CleanupCategory::disk:
        return count
            + (areAll(items, CleanupPlanItem::Source::cache) ? u" that rebuild on the next install"_s
                                                             : u" that nothing is using"_s);
    case CleanupCategory::servers:
        return count
            + (areAll(items, CleanupPlanItem::Source::finishedRuntime) ? u" still running for merged work"_s
                                                                       : u" still running"_s);
    case CleanupCategory::records:
        break;
    }
    return u"Git lists folders that are gone"_s;
}

QString CategoryReview::value() const
{
    return isMeasuring ? QString() : figureOf(*this, picked.isEmpty() ? QString() : u" ready"_s);
}

StageTile CategoryReview::tile() const
{
    StageTile tile{CategoryTexts::of(category).tileLabel, figureOf(*this, {})};
    if (items.isEmpty())
        tile.caption = u"nothing found"_s;
    else if (category == CleanupCategory::servers && memoryBytes > 0)
        tile.caption = formattedMemory(memoryBytes) + u" of memory"_s;
    else
        tile.caption = u"%1 of %2 picked"_s.arg(picked.size()).arg(items.size());
    return tile;
}

ResultsModel ResultsModel::of(const AppState &state)
{
    return of(state, ResultsModel());
}

ResultsModel ResultsModel::of(const AppState &state, const ResultsModel &previous)
{
    const CleanupPlan plan = state.cleanupPlan();
    ResultsModel model{.showsDegradedBanner = !state.snapshot().cleanupEvidenceIsComplete(),
                       .needsYou = needsYouOf(plan),
                       .byHand = plan.byHand,
                       .basis = basisOf(state)};
    // Only the finished work that still runs has figures, and they are all a tick brings.
    const bool isSamePlan = model.basis == previous.basis;
    model.selection = isSamePlan ? previous.selection : state.smartScanSelection(plan);
    for (const CleanupCategory category : listedCategories) {
        model.categories << (isSamePlan && category != CleanupCategory::servers
                                 ? *findBy(previous.categories, &CategoryReview::category, category)
                                 : reviewOf(category, plan, model.selection, state));
    }
    model.pickedBytes = isSamePlan ? previous.pickedBytes : plan.bytes(model.selection);

    const quint64 bytes = model.pickedBytes;
    model.subtitle = scannedLine(state, model.selection.size());
    model.summary = summaryOf(model, bytes);
    model.cleanTitle = bytes > 0 ? u"Clean up "_s + readableSize(bytes) : u"Clean up"_s;

    // Where it is unknown what runs, nothing is offered, and that is not the same as there being nothing. The first
    // reading of what runs is not a failure, only not finished, like a disk scan in progress.
    const bool isStillMeasuring = state.isDiskScanning() || (!state.machineUse() && state.isReadingMachineUse());
    const bool sawEverything = !model.showsDegradedBanner && (state.machineUse() || state.isReadingMachineUse());
    if (!plan.items.isEmpty()) {
        model.title = pickedHeadline(model.selection.size(), bytes);
    } else if (model.needsYou.count > 0 || (sawEverything && isStillMeasuring)) {
        model.title = counted(model.needsYou.count, u"thing"_s) + u" to decide"_s;
    } else if (!model.byHand.isEmpty()) {
        model.title =
            counted(summed(model.byHand, &CleanupHandStep::containerCount), u"container"_s) + u" to stop by hand"_s;
    } else if (!sawEverything) {
        model.title = u"The scan is incomplete"_s;
    } else {
        model.isAllClear = true;
        model.title = u"All clean"_s;
        model.subtitle =
            u"Your agents left nothing behind. No finished %1, no leftover servers, no caches to clear."_s.arg(
                Wording::pick(u"worktrees"_s, u"project copies"_s));
    }
    return model;
}
