#pragma once

#include "model/ActionMessage.h"
#include "store/Published.h"

#include <optional>

/// The message that the windows show at their foot. One that stays until dismissed comes back when a brief one,
/// told after it, goes.
class MessageBoard : public Published<std::optional<ActionMessage>>
{
public:
    using Published::Published;

    /// Shows the message, or with none lets the one on show go.
    void set(std::optional<ActionMessage> message)
    {
        const std::optional<ActionMessage> &shown = (*this)();
        if (message && message->stay == ActionMessage::Stay::untilDismissed)
            m_standing = message;
        else if (!message && shown && m_standing && shown->id == m_standing->id)
            m_standing.reset();
        Published::set(message ? std::move(message) : m_standing);
    }

    /// Lets the message go, when it is still the one on show. A card whose time ran out must not take another.
    void dismiss(const QUuid &id)
    {
        if ((*this)() && (*this)()->id == id)
            set(std::nullopt);
    }

private:
    std::optional<ActionMessage> m_standing;
};
