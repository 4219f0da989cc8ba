#include "ui/disk/DiskHeader.h"

#include "model/Formatters.h"
#include "model/Wording.h"
#include "store/AppState.h"
#include "ui/common/Buttons.h"
#include "ui/common/Label.h"
#include "ui/common/Layout.h"
#include "ui/common/Panels.h"
#include "ui/common/PlainText.h"
#include "ui/common/Spinner.h"
#include "ui/common/StoreView.h"
#include "ui/disk/DiskListing.h"

#include <QResizeEvent>

DiskHeader::DiskHeader(AppState &state, Action onSelectSafe)
    : m_state(state),
      m_spinner(new Spinner),
      m_rescan(mutationDisabled(state, new DSButton(u"Rescan"_s, [&state] { state.runDiskScan(); }))),
      m_selectSafe(mutationDisabled(state, new PrimaryButton({}, std::move(onSelectSafe), 12, 12, 5))),
      m_header(new PageHeader(hStack(8, {m_spinner, m_rescan, m_selectSafe})))
{
    setPlainToolTip(m_selectSafe,
                    u"Ticks everything graded SAFE: idle caches, scratch with no open chat, week-old agent output. "
                    u"Nothing is moved until you confirm."_s);
    vStack(0, {m_header}).into(this);
}

void DiskHeader::display(const DiskListing &listing, const DiskFilters &filters)
{
    const bool hasScan = m_state.diskScan().has_value();
    m_spinner->setVisible(!hasScan);
    m_rescan->setVisible(hasScan);
    m_rescan->setBusy(m_state.isDiskScanning(), u"Scanning…"_s);
    m_selectSafe->setVisible(!listing.safeSelection.entries.isEmpty());
    m_selectSafe->setTitle(u"Select safe · "_s + formattedMemory(listing.safeSelection.bytes));
    if (hasScan) {
        m_title = formattedMemory(listing.movable.bytes()) + u" can go to the Trash"_s;
        m_scope = headerScope(listing.visibleCount, filters);
    } else {
        m_scope.clear();
        m_fit = {};
        m_header->setTexts(u"Measuring your disk"_s,
                           u"Sizing caches and hunting artifacts in your projects, %1 and agent scratch space."_s.arg(
                               Wording::pick(u"worktrees"_s, u"project copies"_s)));
    }
    fitSubtitle();
}

void DiskHeader::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitSubtitle();
}

/// The subtitle's promise starts a line of its own once the whole does not fit on one, so that its last sentence
/// is never left alone on the second line. A first sentence too long for one line just runs on.
void DiskHeader::fitSubtitle()
{
    if (m_scope.isEmpty())
        return;
    const Fit fit{m_title, m_scope, width(), trailingWidth()};
    if (fit == m_fit)
        return;
    m_fit = fit;
    const QString line = m_scope + u' ' + QString::fromUtf16(headerPromise);
    m_header->setTexts(m_title, line);
    // The header's own label for the subtitle, which now shows the whole on as many lines as it needs.
    if (!m_subtitle) {
        const QList<Label *> labels = m_header->findChildren<Label *>();
        const auto found = std::ranges::find(labels, line, &Label::text);
        if (found == labels.end())
            return;
        m_subtitle = *found;
    }
    settleLayout(m_header);
    const int room = m_subtitle->width();
    const bool wraps = m_subtitle->heightForWidth(room) > m_subtitle->textStyle().lineHeight();
    if (wraps && textWidth(m_scope, m_subtitle->textStyle()) < room)
        m_header->setTexts(fit.title, m_scope + u'\n' + QString::fromUtf16(headerPromise));
}

int DiskHeader::trailingWidth() const
{
    int width = 0;
    for (const QWidget *widget : QWidgetList{m_spinner, m_rescan, m_selectSafe}) {
        if (!widget->isHidden())
            width += widget->sizeHint().width();
    }
    return width;
}
