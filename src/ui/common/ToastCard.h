#pragma once

#include "base/Literals.h"
#include "model/ActionMessage.h"
#include "ui/common/Control.h"
#include "ui/common/Surface.h"

#include <functional>

class Icon;
class Underlay;

/// The outcome of an action, at the bottom of a window and above all else in it.
class ToastCard : public Surface
{
    Q_OBJECT

public:
    /// `dismiss` is called with the message's id from the close button, and when a brief message has had its time.
    ToastCard(QWidget *window, std::function<void(const QUuid &)> dismiss, std::chrono::milliseconds displayTime = 7s);

    /// Slides in, shows another message, or slides out. Each new brief message gets the full time.
    void setMessage(const std::optional<ActionMessage> &message);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();

    Icon *m_glyph;
    Label *m_title;
    Label *m_detail;
    Underlay *m_shadow;
    QUuid m_messageID;
    QTimer m_timer;
    Animated m_presence;
};
