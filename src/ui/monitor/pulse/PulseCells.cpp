#include "ui/monitor/pulse/PulseCells.h"

#include "base/Literals.h"
#include "ui/common/Buttons.h"
#include "ui/common/Gauges.h"
#include "ui/common/Layout.h"
#include "ui/common/PlainText.h"
#include "ui/common/RollingFigure.h"

#include <QLayout>

namespace {

constexpr LabelOptions shrinking{.minimumScale = 0.8};
constexpr int lastLineHeight = 16;
constexpr int memoryBarHeight = 4;
constexpr int hoveredMemoryBarHeight = 6;

} // namespace

PulseCell::PulseCell(const QString &caption, Companion companion, const QString &companionText)
    : m_caption(new Label(caption, Font::semibold(12, DS::white(0.45)), shrinking)),
      m_figure(new RollingFigure(Font::semibold(30, DS::textPrimary).tabular().tracked(-0.9), {.minimumScale = 0.7})),
      m_companion(
          new Label(companionText, Font::regular(companion == Companion::unit ? 14 : 12.5, DS::white(0.5)), shrinking)),
      m_figureLine(
          hStack(companion == Companion::unit ? 6 : 8, {m_figure, m_companion}).aligned(Qt::AlignBaseline).widget())
{
}

Stack PulseCell::column(const StackItem &below) const
{
    return vStack(6, {m_caption, m_figureLine, fixedHeight(lastLineHeight, hStack(0, {below}))});
}

void PulseCell::setContent(const Stack &content)
{
    content.padded(16, 14).into(this);
    layout()->setSizeConstraint(QLayout::SetNoConstraint);
}

std::optional<PulseChart::Hit> PulseCell::pointInto(PulseChart *chart, const std::optional<QPointF> &point) const
{
    const QPoint corner = chart->mapTo(this, QPoint());
    std::optional<PulseChart::Hit> hit = chart->pointAt(point ? std::optional(*point - corner) : std::nullopt);
    if (hit)
        hit->frame.translate(corner);
    return hit;
}

RunningCell::RunningCell()
    : PulseCell(u"Running"_s, Companion::note),
      m_dots(new RuntimeDotsChart),
      m_overflow(new Label(Font::medium(10, DS::white(0.5)), Label::rigid))
{
    setContent(column(hStack(6, {m_dots, m_overflow})));
}

void RunningCell::display(const PulseModel::Running &model)
{
    setPlainToolTip(m_caption, model.help);
    m_figure->rollTo(model.figure);
    m_companion->setText(model.noun);
    m_dots->setDots(model.dots);
    m_overflow->setTextOrHide(model.overflow);
    m_overflow->setAccessibleName(model.overflowSpoken);
    m_overflowDetail = model.overflowDetail;
}

std::optional<PulseChart::Hit> RunningCell::pointAt(const std::optional<QPointF> &point)
{
    if (const std::optional<PulseChart::Hit> dot = pointInto(m_dots, point))
        return dot;
    const QRect frame(m_overflow->mapTo(this, QPoint()), m_overflow->size());
    if (point && m_overflow->isVisible() && QRectF(frame).contains(*point))
        return PulseChart::Hit{m_overflowDetail, frame};
    return std::nullopt;
}

CPUCell::CPUCell()
    : PulseCell(u"CPU"_s, Companion::unit, u"%"_s),
      m_peak(new Label(Font::regular(11.5, DS::white(0.4)), shrinking)),
      m_history(new Sparkline)
{
    setPlainToolTip(m_peak, u"CPU history and peak cover all projects, including when this screen is filtered."_s);
    QWidget *figures = maximumWidthOf(112, minimumWidthOf(74, column(m_peak)));
    setContent(hStack(12, {aligned(stretched(figures, 2), Qt::AlignVCenter), stretched(m_history)}));
}

void CPUCell::display(const PulseModel::CPU &model)
{
    m_figure->rollTo(model.figure);
    setPlainToolTip(m_figureLine, model.help);
    m_peak->setText(model.peakLine);
    m_history->setHistory(model.history);
}

std::optional<PulseChart::Hit> CPUCell::pointAt(const std::optional<QPointF> &point)
{
    return pointInto(m_history, point);
}

MemoryCell::MemoryCell()
    : PulseCell(u"Memory"_s, Companion::unit, u"GB"_s),
      m_bar(new UsageBar(DS::rBlue, memoryBarHeight, DS::white(0.08), UsageBar::quickGlide))
{
    setContent(column(m_bar));
}

void MemoryCell::display(const PulseModel::Memory &model)
{
    m_figure->rollTo(model.figure);
    m_bar->setFraction(model.fraction);
    m_bar->setAccessibleName(model.spoken);
    setAccessibleName(model.spoken);
    m_detail = model.detail;
}

std::optional<PulseChart::Hit> MemoryCell::pointAt(const std::optional<QPointF> &point)
{
    const bool isHovered = point && QRectF(rect()).contains(*point);
    m_bar->setFixedHeight(isHovered ? hoveredMemoryBarHeight : memoryBarHeight);
    return isHovered ? std::optional(PulseChart::Hit{m_detail, rect()}) : std::nullopt;
}

FinishedWorkCell::FinishedWorkCell(const Action &onOpenCleanup, const std::function<void(const QString &)> &copy)
    : PulseCell({}, Companion::note), m_link(plainButton({}, Font::medium(12, DS::rBlue), [this, onOpenCleanup, copy] {
          if (m_command.isEmpty())
              onOpenCleanup();
          else
              copy(m_command);
      }))
{
    setContent(column(m_link));
}

void FinishedWorkCell::display(const PulseModel::FinishedWork &model)
{
    m_caption->setText(model.caption);
    m_figure->rollTo(model.figure);
    m_figure->setColor(model.link.isEmpty() ? DS::white(0.5) : DS::textPrimary);
    m_companion->setText(model.note);
    setPlainToolTip(m_companion, model.advice);
    m_command = model.command;
    m_link->setTitle(model.link);
    setPlainToolTip(m_link, model.advice);
    m_link->setVisible(!model.link.isEmpty());
}
