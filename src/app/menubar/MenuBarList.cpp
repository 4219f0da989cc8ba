#include "app/menubar/MenuBarList.h"

#include "app/menubar/MenuBarRows.h"
#include "store/AppState.h"
#include "ui/common/KeyedList.h"
#include "ui/common/Label.h"
#include "ui/common/Panels.h"
#include "ui/common/ScrollPage.h"
#include "ui/common/Spinner.h"

namespace {

constexpr int rowSpacing = 5;
constexpr int tallestList = 380;

} // namespace

MenuBarList::MenuBarList(AppState &state, const RequestQuickAction &request)
    : m_state(state),
      m_title(sectionCaps({})),
      m_list(new KeyedList),
      m_liveKind(m_list->addKind(
          {.height = MenuBarLiveRow::rowHeight}, [&state, request] { return new MenuBarLiveRow(state, request); },
          [this](MenuBarLiveRow &view, qsizetype index) { view.display(m_model.liveRows.at(index)); })),
      m_strayKind(m_list->addKind(
          {.height = MenuBarStrayRow::rowHeight}, [&state, request] { return new MenuBarStrayRow(state, request); },
          [this](MenuBarStrayRow &view, qsizetype index) { view.display(m_model.strayListeners.at(index)); })),
      m_scroll(new ScrollPage(m_list)),
      m_spinner(new Spinner),
      m_emptyLine(new Label(Font::regular(11, DS::gray))),
      m_emptyCard(glassCard(hStack(8, {m_spinner, m_emptyLine}).padded(12, 10), 10))
{
    m_scroll->setMaximumHeight(tallestList);
    vStack(8, {padded(m_title, 4, 0, 0, 0), stretched(m_scroll), m_emptyCard}).into(this);
}

void MenuBarList::display(const MenuBarModel &model)
{
    m_model = model;
    listRows();
    const bool isEmpty = m_list->rows().isEmpty();
    m_title->setText(model.liveRows.isEmpty() ? u"Stray processes"_s : u"Running now"_s);
    m_title->setVisible(!isEmpty);
    m_scroll->setVisible(!isEmpty);
    m_spinner->setVisible(!m_state.lastRefresh());
    m_emptyLine->setText(model.emptyLine);
    m_emptyCard->setVisible(isEmpty);
}

void MenuBarList::listRows()
{
    QList<ListRow> rows;
    const auto append = [&](int kind, const QString &id, qsizetype index) {
        rows << ListRow{.kind = kind, .id = id, .index = index, .gapAbove = rows.isEmpty() ? 0 : rowSpacing};
    };
    for (qsizetype index = 0; index < m_model.liveRows.size(); ++index)
        append(m_liveKind, m_model.liveRows.at(index).id(), index);
    for (qsizetype index = 0; index < m_model.strayListeners.size(); ++index)
        append(m_strayKind, m_model.strayListeners.at(index).id(), index);
    m_list->setRows(rows);
}
