#include "ui/monitor/InlineActionConfirm.h"

#include "base/Literals.h"
#include "ui/common/Buttons.h"
#include "ui/common/DangerButton.h"
#include "ui/common/Label.h"

InlineActionConfirm::InlineActionConfirm(AppState &state, const RuntimeQuickAction &action, const Action &onDismiss)
    : Surface(glassCardLook(10, DS::red))
{
    const RuntimeQuickAction::Texts texts = action.texts();
    const auto confirm = [&state, action, onDismiss] {
        action.perform(state);
        onDismiss();
    };
    auto *cancel = new DSButton(u"Cancel"_s, onDismiss, {.fontSize = 11.5, .weight = QFont::Medium});
    vStack(
        6,
        {new Label(texts.confirmTitle, Font::bold(12.5), Label::wrapping),
         new Label(texts.confirmMessage, Font::regular(11, DS::inkSecondary).spaced(2), Label::wrapping),
         hStack(8, {spacer(), cancel, new DangerButton(state, texts.buttonTitle, confirm, 11.5)}).padded(0, 2, 0, 0)})
        .padded(12)
        .into(this);
    setFocusProxy(cancel);
}
