#include "ui/common/Panels.h"

#include "ui/common/Buttons.h"
#include "ui/common/Icon.h"
#include "ui/common/Label.h"
#include "ui/common/RollingFigure.h"

namespace {

constexpr int panelRadius = 16;
constexpr QColor note = DS::white(0.42);

} // namespace

PageHeader::PageHeader(const StackItem &trailing)
    : m_title(new RollingFigure(Font::semibold(19).tabular(), {})),
      m_suffix(new Label(Font::regular(13, DS::gray))),
      m_subtitle(new Label(Font::regular(12, DS::gray), {.lines = 2}))
{
    const Stack texts = vStack(3, {hStack(8, {m_title, m_suffix}).aligned(Qt::AlignBaseline), m_subtitle});
    vStack(0, {gap(4), pageColumn(hStack(16, {texts, spacer(16), trailing})), gap(20)}).into(this);
    setTexts({});
}

void PageHeader::setTexts(const QString &title, const QString &subtitle, const QString &suffix)
{
    // Its figures count to the new ones.
    m_title->rollTo(title);
    m_subtitle->setTextOrHide(subtitle);
    m_suffix->setTextOrHide(suffix);
}

GroupPanel::GroupPanel(const QString &title, const StackItem &content, const StackItem &accessory)
    : m_title(new Label(title, Font::medium(12, DS::gray))),
      m_count(new Label(Font::regular(12, note).tabular())),
      m_footer(new Label(Font::regular(12, note), Label::wrapping))
{
    vStack(10,
           {hStack(8, {m_title, m_count, spacer(), accessory}).padded(4, 0), rCard(content, panelRadius),
            padded(m_footer, 4, 0, 4, 0)})
        .into(this);
    m_count->hide();
    m_footer->hide();
}

void GroupPanel::setTitle(const QString &title)
{
    m_title->setText(title);
}

void GroupPanel::setCount(std::optional<qsizetype> count)
{
    m_count->setTextOrHide(count ? QString::number(*count) : QString());
}

void GroupPanel::setFooter(const QString &footer)
{
    m_footer->setTextOrHide(footer);
}

EmptyStateCard::EmptyStateCard(const QString &icon, const QString &title, const QString &detail)
    : Surface(rCardLook(panelRadius)),
      m_icon(new Icon(icon, Font::regular(15, DS::gray))),
      m_title(new Label(title, Font::semibold(13))),
      m_detail(new Label(detail, Font::regular(12, DS::gray).spaced(2),
                         {.lines = LabelOptions::anyLines, .alignment = Qt::AlignHCenter})),
      m_button(new TintedButton({}, {}))
{
    auto *disc = new Surface({.fill = DS::white(0.06), .radius = capsule}, centeredIn(38, 38, m_icon));
    vStack(8, {disc, gap(4), m_title, maximumWidthOf(420, m_detail), padded(m_button, 0, 6, 0, 0)})
        .aligned(Qt::AlignHCenter)
        .padded(16, 40)
        .into(this);
    m_button->hide();
}

void EmptyStateCard::setTexts(const QString &icon, const QString &title, const QString &detail)
{
    m_icon->setSymbol(icon);
    m_title->setText(title);
    m_detail->setText(detail);
}

void EmptyStateCard::setAction(const QString &title, Action action)
{
    m_button->setTitle(title);
    m_button->setAction(std::move(action));
    m_button->setVisible(!title.isEmpty());
}

Label *sectionCaps(const QString &title, qreal size)
{
    return new Label(title, Font::medium(size + 0.5, DS::gray));
}
