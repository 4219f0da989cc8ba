#include "ui/common/PortLink.h"

#include "platform/Desktop.h"
#include "store/AppState.h"
#include "ui/common/Buttons.h"
#include "ui/common/Label.h"
#include "ui/common/PlainText.h"
#include "ui/common/Popover.h"

Popover *openURLConfirm(QWidget *anchor, Desktop &desktop, const QUrl &url)
{
    auto *question =
        new Label(u"This will open %1 in your browser."_s.arg(url.toString()), Font::regular(12), Label::wrapping);
    const auto dismiss = [question] { Popover::closeAround(question); };
    const auto open = [&desktop, url] {
        desktop.open(url);
        closeAllPopups();
    };
    const Stack buttons =
        hStack(8,
               {spacer(), new DSButton(u"Cancel"_s, dismiss, {.fontSize = 11.5, .verticalPadding = 4}),
                new PrimaryButton(u"Open"_s, open, 11.5, 12, 4)});
    return Popover::open(anchor, vStack(10, {question, buttons}).padded(12), 280);
}

PortLink::PortLink(AppState &state, int port)
    : Button({},
             {.text = Font::semibold(10, DS::blueDeep).mono(),
              .fill = {DS::faded(DS::blueTint, 0.55), DS::blueTint},
              .radius = 4,
              .horizontalPadding = 5,
              .verticalPadding = 1.5,
              .spacing = 3,
              .symbol = Font::semibold(8, DS::blueDeep),
              .shrinksWhenPressed = true,
              .pressSprings = true,
              .hoverFades = false,
              .underlinesWhenHovered = true},
             [this] { openURLConfirm(this, m_state.desktop(), m_state.webURL(m_port)); }),
      m_state(state)
{
    setSymbol(u"arrow.up.right.square"_s);
    setPort(port);
}

void PortLink::setPort(int port)
{
    m_port = port;
    setTitle(u":%1"_s.arg(port));
    setPlainToolTip(this, u"Open "_s + m_state.webURL(port).toString());
}
