#include "ui/monitor/RuntimeActionsButton.h"

#include "ui/common/Layout.h"
#include "ui/common/MenuButtons.h"

RuntimeActionsButton::RuntimeActionsButton(AppState &state, const RuntimeMenuRequests &requests, qreal iconSize)
    : RuntimeActionsButton(state, requests, [&](const MenuSource &source) { return ellipsisButton(source, iconSize); })
{
}

RuntimeActionsButton::RuntimeActionsButton(AppState &state, const RuntimeMenuRequests &requests, const QString &title)
    : RuntimeActionsButton(state, requests, [&](const MenuSource &source) { return dropdownButton(title, source); })
{
}

RuntimeActionsButton::RuntimeActionsButton(AppState &state, const RuntimeMenuRequests &requests,
                                           const std::function<ActionsButton *(MenuSource)> &makeButton)
    : m_state(state), m_requests(requests), m_button(makeButton(menuSource()))
{
    hStack(0, {m_button}).into(this);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void RuntimeActionsButton::setRow(const WorkspaceRow &row)
{
    m_row = row;
    m_button->refreshMenu();
}

MenuSource RuntimeActionsButton::menuSource() const
{
    return [this] { return runtimeActionMenuItems(m_state, m_row, m_requests); };
}
