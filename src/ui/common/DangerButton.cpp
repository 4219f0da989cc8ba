#include "ui/common/DangerButton.h"

#include "ui/common/StoreView.h"

DangerButton::DangerButton(AppState &state, const QString &title, Action action, qreal fontSize)
    : Button(title,
             {.text = Font::semibold(fontSize, DS::white()),
              .fill = {DS::red, DS::srgb(1, 90 / 255., 80 / 255.)},
              .horizontalPadding = 14,
              .verticalPadding = 5,
              .shrinksWhenPressed = true,
              .pressSprings = true,
              .hoverFades = false,
              .busyOpacity = 0.85},
             std::move(action))
{
    disableDuringMutation(state, this);
}
