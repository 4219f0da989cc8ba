#include "ui/monitor/pulse/PressureWarning.h"

#include "store/AppState.h"
#include "ui/common/Icon.h"
#include "ui/common/Label.h"
#include "ui/common/Surface.h"
#include "ui/monitor/pulse/PressureHelpButton.h"
#include "ui/monitor/pulse/PressureNotice.h"

PressureWarning::PressureWarning(AppState &state)
    : StoreView(state),
      m_headline(new Label(Font::semibold(11.5, DS::rAmberText), Label::wrapping)),
      m_detail(new Label(Font::regular(11, DS::inkSecondary), {.lines = 2})),
      m_help(new PressureHelpButton)
{
    auto *gauge =
        new Icon(u"gauge.open.with.lines.needle.67percent.and.arrowtriangle"_s, Font::semibold(12, DS::rAmber));
    const Stack content = vStack(6, {hStack(7, {gauge, m_headline, spacer(8), m_help}), m_detail}).padded(14, 10);
    padded(glassCard(content, 10, DS::amber), 0, 0, 0, 16).into(this);

    // A hidden view is not rebuilt, so coming back needs a connection of its own.
    connect(&state, &AppState::changed, this, &PressureWarning::followPressure);
    followPressure();
}

void PressureWarning::rebuild()
{
    const std::optional<PressureNotice> notice = pressureNotice(state().systemPressure(), state().totalOwnedCPU());
    if (!notice)
        return;
    m_headline->setText(notice->headline);
    m_detail->setTextOrHide(notice->detail);
    m_help->setAgentDriven(notice->isAgentDriven);
}

void PressureWarning::followPressure()
{
    if (!pressureNotice(state().systemPressure(), state().totalOwnedCPU()))
        hide();
    else if (parentWidget())
        show();
}
