#pragma once

#include "app/palette/PaletteResult.h"
#include "ui/common/KeyedList.h"
#include "ui/common/ScrollPage.h"

class PaletteRow;

/// The grouped results, one of which is selected. The selection stays with its result while the list changes, and
/// goes to the first when that result is gone.
class PaletteList : public ScrollPage
{
    Q_OBJECT

public:
    PaletteList();

    void setGroups(const QList<ResultGroup> &groups);
    qsizetype count() const { return m_flat.size(); }

    /// The highlighted result. Nothing only while the list is empty.
    std::optional<PaletteResult> selected() const;
    /// These two scroll to the result, and moving wraps around.
    void selectFirst() { reveal(0); }
    void moveSelection(int step);

signals:
    void selectionChanged();
    /// The selected result was clicked.
    void clicked();

private:
    explicit PaletteList(KeyedList *list);

    int fittedHeight(const QList<ListRow> &rows) const;
    void display(PaletteRow &row, qsizetype index);
    qsizetype indexOf(const QString &id) const;
    void select(const QString &id);
    void reveal(qsizetype index);

    KeyedList *m_list;
    int m_headerKind = 0;
    int m_resultKind = 0;
    QStringList m_titles;
    QList<PaletteResult> m_flat;
    QString m_selectedID;
    QPoint m_pointer;
};
