#include "ui/disk/DiskCategoryBar.h"

#include "base/Literals.h"
#include "base/Text.h"
#include "model/Formatters.h"
#include "ui/common/Animation.h"
#include "ui/common/FlowLayout.h"
#include "ui/common/HoverRow.h"
#include "ui/common/Label.h"
#include "ui/common/Layout.h"
#include "ui/common/Painting.h"
#include "ui/common/PlainText.h"
#include "ui/common/Surface.h"

#include <QPainterPath>
#include <QResizeEvent>

namespace {

bool isDimmed(const KindMeta &meta, DiskFilter filter)
{
    return filter != DiskFilter::all && filter != meta.filter;
}

} // namespace

class DiskCategoryBar::Bar : public QWidget
{
public:
    Bar()
    {
        setFixedHeight(10);
        for (const KindMeta &meta : kindMeta()) {
            m_shares[meta.kind].emplace(this, 300ms);
            m_opacities[meta.kind].emplace(this, 150ms, 1);
        }
    }

    void display(const PerDiskKind<DiskTally> &totals, DiskFilter filter)
    {
        quint64 sum = 0;
        for (const DiskTally &total : totals)
            sum += total.bytes();
        for (const KindMeta &meta : kindMeta()) {
            m_shares[meta.kind]->animateTo(qreal(totals[meta.kind].bytes()) / qreal(std::max<quint64>(sum, 1)));
            m_opacities[meta.kind]->animateTo(isDimmed(meta, filter) ? 0.28 : 1);
        }
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        constexpr qreal spacing = 2;
        QPainterPath outline;
        outline.addRoundedRect(rect(), 5, 5);
        Painter painter(this);
        qreal left = 0;
        for (const KindMeta &meta : kindMeta()) {
            const qreal length = lengthOf(meta.kind) * fit(spacing);
            if (length <= 0)
                continue;
            QPainterPath segment;
            segment.addRoundedRect(left, 0, length, height(), 2, 2);
            painter.fillPath(segment & outline, DS::faded(meta.color, m_opacities[meta.kind]->value()));
            left += length + spacing;
        }
    }

private:
    qreal lengthOf(DiskKind kind) const
    {
        constexpr qreal shortest = 4;
        const qreal share = m_shares[kind]->value();
        return share > 0 ? std::max(shortest, (width() - shortest) * share) : 0;
    }

    /// The factor that keeps the last segment from being pushed out of the bar by the gaps and the shortest ones.
    qreal fit(qreal spacing) const
    {
        qreal lengths = 0;
        qreal room = width() + spacing;
        for (const KindMeta &meta : kindMeta()) {
            lengths += lengthOf(meta.kind);
            room -= lengthOf(meta.kind) > 0 ? spacing : 0;
        }
        return lengths > room ? room / lengths : 1;
    }

    PerDiskKind<std::optional<Animated>> m_shares;
    PerDiskKind<std::optional<Animated>> m_opacities;
};

class DiskCategoryBar::LegendEntry : public HoverRow
{
public:
    LegendEntry(const KindMeta &meta, Action onClick) : HoverRow(std::move(onClick)), m_meta(meta)
    {
        m_name->setText(meta.name);
        setAccessibleName(meta.name);
        hStack(7, {swatch(8, meta.color, 2), m_name, m_figures}).padded(overhang, 5).into(this);
        m_opacity.onChange = [this](qreal opacity) { setOpacity(this, opacity); };
    }

    void display(const DiskTally &total, DiskFilter filter)
    {
        const bool isOn = filter == m_meta.filter;
        const QColor onFill = DS::white(0.09);
        setLook({.fill = isOn ? onFill : DS::clear, .hoverFill = isOn ? onFill : DS::rowHover, .radius = 6});
        m_name->setColor(isOn ? DS::textPrimary : DS::white(0.8));
        m_figures->setText(dotted({formattedMemory(total.bytes()), counted(total.count(), u"item"_s)}));
        m_opacity.animateTo(isDimmed(m_meta, filter) ? 0.45 : 1);
        setPlainToolTip(this, isOn ? u"Show every category"_s : u"Show only "_s + m_meta.name.toLower());
    }

private:
    const KindMeta &m_meta;
    Label *m_name = new Label(Font::semibold(12), Label::rigid);
    Label *m_figures = new Label(Font::regular(12, DS::white(0.45)).tabular(), Label::rigid);
    Animated m_opacity{this, 150ms, 1};
};

DiskCategoryBar::DiskCategoryBar(const std::function<void(DiskKind)> &onClick)
    : m_bar(new Bar), m_legendBox(new QWidget)
{
    auto *legend = new FlowLayout(legendSpacing, 4);
    for (const KindMeta &meta : kindMeta()) {
        m_legend[meta.kind] = new LegendEntry(meta, std::bind_front(onClick, meta.kind));
        legend->addWidget(m_legend[meta.kind]);
    }
    m_legendBox->setLayout(legend);
    vStack(8, {padded(m_bar, overhang, 0, overhang, 0), m_legendBox}).into(this);
}

void DiskCategoryBar::display(const PerDiskKind<DiskTally> &totals, DiskFilter filter)
{
    m_bar->display(totals, filter);
    for (const KindMeta &meta : kindMeta())
        m_legend[meta.kind]->display(totals[meta.kind], filter);
    balanceLegend();
}

void DiskCategoryBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    balanceLegend();
}

/// The legend is held to the narrowest width in which it takes no more lines than in the whole, so that a line it
/// wraps onto holds more than the last entry alone.
void DiskCategoryBar::balanceLegend()
{
    const int lines = legendLines(width());
    if (lines <= 1) {
        m_legendBox->setMaximumWidth(QWIDGETSIZE_MAX);
        return;
    }
    int narrow = 0;
    for (const LegendEntry *entry : std::as_const(m_legend))
        narrow = std::max(narrow, entry->sizeHint().width());
    int wide = width();
    while (narrow < wide) {
        const int middle = (narrow + wide) / 2;
        if (legendLines(middle) > lines)
            narrow = middle + 1;
        else
            wide = middle;
    }
    m_legendBox->setMaximumWidth(wide);
}

/// As the flow breaks the entries, at their sizes of now.
int DiskCategoryBar::legendLines(int width) const
{
    int lines = 1;
    int left = 0;
    for (const LegendEntry *entry : std::as_const(m_legend)) {
        const int entryWidth = entry->sizeHint().width();
        if (left > 0 && left + entryWidth > width) {
            ++lines;
            left = 0;
        }
        left += entryWidth + legendSpacing;
    }
    return lines;
}
