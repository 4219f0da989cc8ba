#pragma once

#include "app/SidebarRow.h"

class KeyedList;

/// Sidebar rows that share one highlight, which glides to the selected row.
class SidebarList : public QWidget
{
    Q_OBJECT

public:
    SidebarList(const SidebarRow::Metrics &metrics, const SidebarRow::Select &select);

    void setRows(const QList<SidebarRowModel> &rows);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int pitch() const;
    void paintHighlight(QPainter &painter, qreal position) const;

    int m_rowHeight;
    KeyedList *m_list;
    int m_rowKind;
    QList<SidebarRowModel> m_rows;
    /// The positions of the selected rows. Two clones of a project share its name, and so its selection.
    QList<qsizetype> m_selected;
    Animated m_highlight;
    Animated m_height;
};
