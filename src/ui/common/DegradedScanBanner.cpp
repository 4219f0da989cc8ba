#include "ui/common/DegradedScanBanner.h"

#include "base/Text.h"
#include "store/AppState.h"
#include "ui/common/Buttons.h"
#include "ui/common/Label.h"
#include "ui/common/StatusDot.h"
#include "ui/common/Surface.h"

DegradedScanBanner::DegradedScanBanner(AppState &state)
    : StoreView(state),
      m_text(new Label(Font::regular(11.5, DS::rAmberText).spaced(2.5), Label::wrapping)),
      m_retry(mutationDisabled(state, new TintedButton(u"Retry"_s, [&state] { state.refresh(); })))
{
    auto *dot = new StatusDot({.fill = DS::faded(DS::rAmber, 0.18), .dashedBorder = DS::rAmber}, 9);
    const Stack message = hStack(10, {padded(dot, 0, 3, 0, 0), stretched(m_text)}).aligned(Qt::AlignTop);
    vStack(0, {glassCard(hStack(10, {message, m_retry}).aligned(Qt::AlignTop).padded(14, 10), 10, DS::amber)})
        .into(this);
}

QString DegradedScanBanner::headline(const QList<ScanIssue> &issues)
{
    return findBy(issues, &ScanIssue::source, ScanSource::docker) ? u"Docker daemon unreachable."_s
                                                                  : u"Some data sources are degraded."_s;
}

QString DegradedScanBanner::detail(const QList<ScanIssue> &issues)
{
    const QString closing = std::ranges::any_of(issues, &ScanIssue::blocksCleanup)
        ? u"Cleanup and stop actions are paused. Old data is never treated as safe."_s
        : u"Some resource details may be missing until the next full scan."_s;
    return joinedNonEmpty(mapped(issues, &ScanIssue::message) << closing, u" ");
}

void DegradedScanBanner::rebuild()
{
    m_text->setTextWithLead(headline(state().scanIssues()), detail(state().scanIssues()));
    m_retry->setEnabled(!state().fullScanInProgress() && state().guardedScanCount() == 0);
}
