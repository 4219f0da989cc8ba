#pragma once

#include "ui/common/Animation.h"
#include "ui/common/Surface.h"

#include <QHash>
#include <QMap>

#include <functional>

/// One row of a `KeyedList`. It is cheap: what the row shows is worked out only when it has a widget.
struct ListRow {
    enum class Backing {
        none,
        /// On one card with the card rows next to it, below a divider. A gap above starts a new card.
        card,
        /// The same without the divider, like the details of the row above.
        cardContinued,
    };

    /// What `addKind` gave.
    int kind = 0;
    /// With the kind, the row's identity: it keeps its widget for as long as both stay the same.
    QString id;
    /// Handed to the kind's `update`: where the page finds what this row shows.
    qsizetype index = 0;
    Backing backing = Backing::none;
    int gapAbove = 0;
};

struct RowShape {
    /// Stands for a row's height until its widget has been measured.
    int height = 0;
    /// Above 0, neighbouring rows of the kind are the cells of a grid with as many equal columns as fit at this width.
    int minimumCellWidth = 0;
    int cellSpacing = 0;
};

/// A list that is updated in place, so that hover, focus and open popovers stay with their rows. It is as tall as all
/// its rows and scrolls with the page that it lies on, but has widgets only for those in or near the view.
class KeyedList : public QWidget, public CardHolder
{
    Q_OBJECT

public:
    explicit KeyedList(qreal cardRadius = 12);

    /// `make()` gives a new widget. `update(widget, index)` fills it: at first, and again on every `setRows`.
    template<typename Make, typename Update>
    int addKind(const RowShape &shape, Make make, Update update)
    {
        using Widget = std::remove_pointer_t<std::invoke_result_t<Make>>;
        m_kinds << Kind{shape, make,
                        [update](QWidget &widget, qsizetype index) { update(static_cast<Widget &>(widget), index); }};
        return int(m_kinds.size() - 1);
    }

    /// From now on, when rows come, go or change places, the others glide to where they belong.
    void setAnimatesChanges(bool animates) { m_animatesChanges = animates; }

    /// What the indexes point into must stay as it is until the next call: rows are also filled while scrolling.
    void setRows(QList<ListRow> rows);
    /// Fills the widgets anew while the rows stay as they are, at a cost that does not grow with the list.
    void refreshRows();
    const QList<ListRow> &rows() const { return m_rows; }

    /// The widget of the first row with this id, or null while it has none.
    QWidget *widgetFor(const QString &id) const;
    void scrollTo(const QString &id);

    QSize sizeHint() const override { return {0, m_height}; }
    std::optional<Outline> cardBehind(const QRect &rect) const override;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    using Key = std::pair<int, QString>;

    struct Kind {
        RowShape shape;
        std::function<QWidget *()> make;
        std::function<void(QWidget &, qsizetype)> update;
    };

    Key keyAt(qsizetype position) const { return {m_rows[position].kind, m_rows[position].id}; }
    bool continuesCard(qsizetype position) const;
    QRect nearView() const;
    qsizetype firstReaching(int y) const;

    void arrange();
    void synchronize();
    void placeWidgets();
    void glideFrom(const QHash<Key, int> &formerTops);
    bool measure(qsizetype position, QWidget *widget);
    bool fillView();
    void chainTabOrder();

    qreal m_cardRadius;
    QList<Kind> m_kinds;
    QList<ListRow> m_rows;
    /// These two go by position, like the rows.
    QList<int> m_heights;
    QList<QRect> m_frames;
    QList<QRect> m_cards;
    QMap<qsizetype, QWidget *> m_widgets;
    /// The measured heights that differ from their kind's.
    QHash<Key, int> m_unusualHeights;
    QWidgetList m_tabOrder;
    int m_height = 0;
    bool m_isSynchronizing = false;
    bool m_animatesChanges = false;
    /// How far from their frames the gliding rows set out, and how much of that way is left.
    QHash<Key, int> m_glideDistances;
    Animated m_glide;
};
