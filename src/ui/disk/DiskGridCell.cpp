#include "ui/disk/DiskGridCell.h"

#include "base/Text.h"
#include "model/Formatters.h"
#include "store/AppState.h"
#include "ui/common/Label.h"
#include "ui/common/Symbols.h"
#include "ui/disk/ArtifactThumbnail.h"
#include "ui/disk/DiskMenus.h"
#include "ui/disk/DiskStatusPill.h"

/// The thumbnail with the check mark, the verdict and a badge in its corners.
class DiskGridCell::Picture : public ArtifactThumbnail
{
public:
    /// `shown` is the cell's own, which repaints the picture when that changes.
    Picture(const QString &desktopCache, const DiskItemState &shown) : ArtifactThumbnail(desktopCache), m_shown(shown)
    {
        setFixedHeight(100);
        hStack(0, {spacer(), m_pill}).aligned(Qt::AlignTop).padded(inset).into(this);
    }

    void fill()
    {
        setFile(m_shown.item.id, m_shown.item.fallbackIcon);
        m_pill->display(m_shown.item.verdict);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        ArtifactThumbnail::paintEvent(event);
        Painter painter(this);
        strokeRounded(painter, rect(), radius, m_shown.isSelected ? DS::faded(DS::rBlue, 0.6) : DS::hairline);
        drawShadow(painter, m_pill->geometry(), capsule, DS::black(0.45), shadowReach);
        // The pill is translucent, and must be legible on a bright picture.
        if (hasImage())
            fillRounded(painter, m_pill->geometry(), capsule, DS::black(0.65));
        paintBadge(painter);
        paintMark(painter);
    }

private:
    static constexpr int inset = 5;
    static constexpr qreal shadowReach = 2;

    void paintMark(QPainter &painter) const
    {
        constexpr qreal size = 15;
        const QRectF box(inset, inset, symbolSide(size), symbolSide(size));
        painter.setOpacity(m_shown.markOpacity());
        drawShadow(painter, centeredSquare(box, size), capsule, DS::black(0.55), shadowReach);
        if (m_shown.isSelected)
            drawSymbol(painter, box, u"checkmark.circle.fill"_s, Font::regular(size, DS::rBlue));
        else
            drawSymbol(painter, box, u"circle"_s, Font::regular(size, DS::white(0.9)));
    }

    void paintBadge(QPainter &painter) const
    {
        const DiskPageItem &item = m_shown.item;
        if (!item.isVideo && item.fileCount < 2)
            return;
        const QString count = QString::number(item.fileCount);
        const TextStyle style = item.isVideo ? Font::bold(8, DS::white()) : Font::semibold(9.5, DS::white());
        QRectF badge(0, 0, (item.isVideo ? symbolSide(style.size) : textWidth(count, style)) + 12, 17);
        badge.moveBottomRight(QPointF(width() - inset, height() - inset));
        fillRounded(painter, badge, capsule, DS::black(0.55));
        if (item.isVideo)
            drawSymbol(painter, badge, u"play.fill"_s, style);
        else
            drawText(painter, badge, count, style, Qt::AlignHCenter);
    }

    const DiskItemState &m_shown;
    DiskStatusPill *m_pill = new DiskStatusPill;
};

DiskGridCell::DiskGridCell(AppState &state, const DiskItemAction &onToggle)
    : DiskItemView(onToggle, {.fill = DS::panel, .hoverFill = DS::chrome, .radius = 12}),
      m_picture(new Picture(state.host().places.caches + u"/thumbnails"_s, shown())),
      m_title(new Label(Font::semibold(11.5, DS::textPrimary))),
      m_caption(new Label(Font::regular(10, DS::white(0.45))))
{
    vStack(7, {m_picture, vStack(2, {m_title, m_caption}).padded(2, 0)}).padded(8).into(this);
    setFixedHeight(cellHeight);
    setContextMenu(this, [this, &state] { return diskCellMenu(state, shown().item); });
}

void DiskGridCell::fill()
{
    const DiskPageItem &item = shown().item;
    m_picture->fill();
    m_title->setText(item.title);
    m_caption->setText(dotted({formattedMemory(item.bytes), item.subtitle}));
}
