#include "ui/common/ActionPhase.h"

#include "base/Literals.h"
#include "ui/common/Animation.h"
#include "ui/common/Icon.h"
#include "ui/common/Label.h"
#include "ui/common/Layout.h"
#include "ui/common/PlainText.h"
#include "ui/common/Spinner.h"

bool isRunningPhase(const QString &phase)
{
    return phase.endsWith(u'…');
}

ActionPhaseGlyph::ActionPhaseGlyph(QSize frame, qreal checkSize)
    : m_spinner(new Spinner), m_check(new Icon(u"checkmark.circle.fill"_s, Font::semibold(checkSize, DS::green)))
{
    hStack(0, {m_spinner, m_check}).aligned(Qt::AlignCenter).into(this);
    setFixedSize(frame);
    hide();
}

void ActionPhaseGlyph::setPhase(const std::optional<QString> &phase)
{
    if (phase) {
        const bool isRunning = isRunningPhase(*phase);
        // A spinner that turns into a check mark fades out as the mark fades in.
        if (isVisible() && m_spinner->isHidden() == isRunning) {
            fadeOut(isRunning ? static_cast<QWidget *>(m_check) : m_spinner);
            fadeIn(isRunning ? static_cast<QWidget *>(m_spinner) : m_check);
        } else {
            m_spinner->setVisible(isRunning);
            m_check->setVisible(!isRunning);
        }
        setPlainToolTip(this, *phase);
    }
    if (phase)
        fadeIn(this);
    else
        fadeOut(this);
}

ActionPhaseIndicator::ActionPhaseIndicator()
    : m_glyph(new ActionPhaseGlyph({Spinner::small, Spinner::small}, 12)), m_label(new Label(Font::medium(11.5)))
{
    hStack(7, {m_glyph, m_label}).into(this);
    hide();
}

void ActionPhaseIndicator::setPhase(const std::optional<QString> &phase)
{
    if (phase) {
        m_glyph->setPhase(phase);
        const auto showText = [&] {
            m_label->setText(*phase);
            m_label->setColor(isRunningPhase(*phase) ? DS::gray : DS::ink);
        };
        if (m_label->text() != *phase)
            crossFade(m_label, showText);
        else
            showText();
    }
    if (phase)
        fadeIn(this);
    else
        fadeOut(this);
}
