#include "ui/monitor/MonitorGroupList.h"

#include "model/Formatters.h"
#include "ui/common/Icon.h"
#include "ui/common/Label.h"
#include "ui/monitor/MonitorRowView.h"

namespace {

constexpr int headerHeight = 20;
constexpr int gapBetweenGroups = 12;
constexpr int gapBelowHeader = 6;

class GroupHeader : public QWidget
{
public:
    GroupHeader()
    {
        auto *folder = new Icon(u"folder"_s, Font::regular(11, DS::white(0.5)));
        // The path ends where the memory figures below end.
        hStack(8, {folder, m_name, m_figures, spacer(8), m_path})
            .padded(6, 0, MonitorRowView::figuresEndInset, 0)
            .into(this);
        setFixedHeight(headerHeight);
    }

    void display(const MonitorGroup &group)
    {
        m_name->setText(projectDisplayName(group.project()));
        m_figures->setText(group.figures());
        m_path->setText(abbreviatedPath(group.project().rootPath));
    }

private:
    Label *m_name = new Label(Font::semibold(12, DS::white(0.75)));
    Label *m_figures = new Label(Font::regular(11.5, DS::white(0.5)).tabular(), Label::rigid);
    Label *m_path = new Label(Font::regular(11, DS::white(0.35)).mono(), Label::elidingMiddle);
};

} // namespace

MonitorGroupList::MonitorGroupList(AppState &state, const RuntimeMenuRequests &requests)
{
    setAnimatesChanges(true);
    m_headerKind = addKind(
        {.height = headerHeight}, [] { return new GroupHeader; },
        [this](GroupHeader &header, qsizetype index) { header.display(m_groups.at(index)); });
    m_rowKind = addKind(
        {.height = MonitorRowView::lineHeight},
        [this, &state, requests] {
            return new MonitorRowView(state, requests, std::bind_front(&MonitorGroupList::setExpanded, this));
        },
        [this](MonitorRowView &view, qsizetype index) {
            const WorkspaceRow &row = *m_workspaceRows.at(index);
            view.display(row, m_expandedIDs.contains(row.id()));
        });
}

void MonitorGroupList::setGroups(const QList<MonitorGroup> &groups)
{
    m_groups = groups;
    m_workspaceRows.clear();
    QList<ListRow> entries;
    for (qsizetype index = 0; const MonitorGroup &group : std::as_const(m_groups)) {
        const int gapAbove = entries.isEmpty() ? 0 : gapBetweenGroups;
        entries.append({.kind = m_headerKind, .id = group.project().id(), .index = index++, .gapAbove = gapAbove});
        for (const WorkspaceRow &row : group.rows) {
            entries.append({.kind = m_rowKind,
                            .id = row.id(),
                            .index = m_workspaceRows.size(),
                            .backing = ListRow::Backing::card,
                            .gapAbove = entries.last().kind == m_headerKind ? gapBelowHeader : 0});
            m_workspaceRows << &row;
        }
    }
    setRows(std::move(entries));
}

bool MonitorGroupList::expandFirstRow()
{
    if (m_workspaceRows.isEmpty())
        return false;
    setExpanded(m_workspaceRows.first()->id(), true);
    return true;
}

void MonitorGroupList::setExpanded(const QString &rowID, bool isExpanded)
{
    if (isExpanded)
        m_expandedIDs.insert(rowID);
    else
        m_expandedIDs.remove(rowID);
    setRows(rows());
}
