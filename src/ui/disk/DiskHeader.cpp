#include "ui/disk/DiskHeader.h"

#include "model/Formatters.h"
#include "model/Wording.h"
#include "store/AppState.h"
#include "ui/common/Buttons.h"
#include "ui/common/Panels.h"
#include "ui/common/PlainText.h"
#include "ui/common/Spinner.h"
#include "ui/common/StoreView.h"
#include "ui/disk/DiskListing.h"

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
        m_header->setTexts(formattedMemory(listing.movable.bytes()) + u" can go to the Trash"_s,
                           headerLine(listing.visibleCount, filters));
    } else {
        m_header->setTexts(u"Measuring your disk"_s,
                           u"Sizing caches and hunting artifacts in your projects, %1 and agent scratch space."_s.arg(
                               Wording::pick(u"worktrees"_s, u"project copies"_s)));
    }
}
