#include "ui/settings/UpdateCard.h"

#include "base/Literals.h"
#include "ui/common/Buttons.h"
#include "ui/common/Gauges.h"
#include "ui/common/Label.h"
#include "update/Updater.h"

namespace {

SurfaceLook cardChrome(UpdateCard::Style style)
{
    if (style == UpdateCard::Style::popover)
        return glassCardLook(14);
    return {.fill = DS::cardFill, .radius = 10, .stroke = DS::border12};
}

QWidget *choiceButtons(Updater &updater)
{
    const auto button = [&updater](const QString &title, UpdateChoice choice, PillButtonStyle style) {
        style.verticalPadding = 6;
        style.fillsWidth = true;
        return stretched(new DSButton(title, [&updater, choice] { updater.respond(choice); }, style));
    };
    return hStack(8,
                  {button(u"Update"_s, UpdateChoice::update, {.kind = PillButtonStyle::Kind::prominent}),
                   button(u"Later"_s, UpdateChoice::later, {.weight = QFont::Medium})})
        .widget();
}

} // namespace

UpdateCard::UpdateCard(Updater &updater, Style style)
    : Surface(cardChrome(style)),
      m_title(new Label(Font::semibold(style == Style::popover ? 13 : 12.5), {.minimumScale = 0.85})),
      m_detail(new Label(Font::regular(11.5, DS::gray), {.lines = 2})),
      m_buttons(choiceButtons(updater)),
      m_progress(new ProgressBar(DS::ink))
{
    vStack(11, {vStack(2, {m_title, m_detail}), m_buttons, m_progress})
        .padded(style == Style::popover ? 14 : 11)
        .into(this);
}

QString UpdateCard::detail(const UpdatePrompt &prompt)
{
    switch (prompt.phase) {
    case UpdatePrompt::Phase::available:
        break;
    case UpdatePrompt::Phase::downloading:
        return prompt.fraction ? u"Downloading… %1%"_s.arg(qRound(*prompt.fraction * 100)) : u"Downloading…"_s;
    case UpdatePrompt::Phase::extracting:
        return u"Unpacking…"_s;
    case UpdatePrompt::Phase::installing:
        if (prompt.isWaiting)
            return u"Waiting for the cleanup to finish. Velk Zeduv will then install it and reopen."_s;
        return u"Installing. Velk Zeduv will reopen in a moment."_s;
    }
    return prompt.notes;
}

void UpdateCard::setPrompt(const std::optional<UpdatePrompt> &prompt)
{
    if (!prompt)
        return hide();
    const bool awaitsChoice = prompt->phase == UpdatePrompt::Phase::available;
    m_title->setText(u"Velk Zeduv %1 is ready"_s.arg(prompt->version));
    m_detail->setTextOrHide(detail(*prompt));
    m_progress->setProgress(prompt->fraction);
    m_buttons->setVisible(awaitsChoice);
    setShownFading(m_progress, !awaitsChoice);
    show();
}
