#include "ui/monitor/pulse/PressureHelpButton.h"

#include "base/Literals.h"
#include "model/Wording.h"
#include "ui/common/Icon.h"
#include "ui/common/Label.h"
#include "ui/common/PlainText.h"
#include "ui/common/Popover.h"

namespace {

constexpr int tipsWidth = 330;

QWidget *helpLine(const QString &symbol, const QString &text)
{
    return hStack(8,
                  {fixedWidth(15, new Icon(symbol, Font::semibold(11, DS::gray))),
                   stretched(new Label(text, Font::regular(11.5, DS::inkSecondary), Label::wrapping))})
        .aligned(Qt::AlignBaseline)
        .widget();
}

} // namespace

PressureHelpButton::PressureHelpButton()
    : Button({}, {.text = Font::semibold(12), .ink = {DS::rAmber, DS::rAmberText}}, [this] { showTips(); })
{
    setSymbol(u"questionmark.circle"_s);
    setAccessibleName(u"What can I do about this?"_s);
    setPlainToolTip(this, accessibleName());
}

void PressureHelpButton::setAgentDriven(bool isAgentDriven)
{
    m_isAgentDriven = isAgentDriven;
    if (!m_agentTip)
        return;
    m_agentTip->setVisible(isAgentDriven);
    m_appsTip->setVisible(!isAgentDriven);
}

void PressureHelpButton::showTips()
{
    m_agentTip = helpLine(
        u"bubble.left.and.exclamationmark.bubble.right"_s,
        u"This load comes from your agent chats. Finish or close the busy chat and the work it started stops too."_s);
    m_appsTip = helpLine(u"app.dashed"_s,
                         u"The apps listed aren't from your %1. Quit them directly. Nothing here needs cleaning."_s.arg(
                             Wording::pick(u"worktrees"_s, u"project copies"_s)));
    QWidget *pause =
        helpLine(u"pause.circle"_s,
                 u"Pause a busy %1 from its row. Everything keeps its state and picks up where it left off."_s.arg(
                     Wording::worktree()));
    QWidget *quit = helpLine(
        u"cursorarrow.click.2"_s,
        u"Right-click any process row to quit just that process, or hand it to Claude/Codex to ask why it's hot."_s);
    QWidget *finished =
        helpLine(u"clock.badge.exclamationmark"_s,
                 u"Check “Done, still running”. Finished work that nobody stopped is the usual quiet CPU drain."_s);
    auto *title = new Label(u"Ways to calm this down"_s, Font::bold(12));
    QWidget *tips = vStack(9, {title, m_agentTip.data(), pause, quit, finished, m_appsTip.data()}).padded(14).widget();
    setAgentDriven(m_isAgentDriven);
    Popover::open(this, tips, tipsWidth);
}
