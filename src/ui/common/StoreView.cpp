#include "ui/common/StoreView.h"

#include "store/AppState.h"
#include "ui/common/Animation.h"

#include <QEvent>

namespace {

class MutationAvailability : public QObject
{
public:
    MutationAvailability(AppState &state, QWidget *widget) : QObject(widget), m_widget(widget)
    {
        connect(&state, &AppState::changed, this, [this, &state] { setBusy(state.isMutationInProgress()); });
        widget->installEventFilter(this);
        setBusy(state.isMutationInProgress());
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::EnabledChange && m_isBusy && m_widget->isEnabled())
            lock();
        return false;
    }

private:
    void setBusy(bool isBusy)
    {
        constexpr qreal busyOpacity = 0.45;
        if (isBusy == m_isBusy)
            return;
        m_isBusy = isBusy;
        setOpacity(m_widget, isBusy ? busyOpacity : 1);
        if (isBusy)
            lock();
        else
            m_widget->setDisabled(m_widget->testAttribute(Qt::WA_ForceDisabled));
    }

    /// Qt notes in this attribute that a widget was disabled on purpose. It is left to say what the owner wants.
    void lock()
    {
        const bool isDisabledByOwner = m_widget->testAttribute(Qt::WA_ForceDisabled);
        m_widget->setDisabled(true);
        m_widget->setAttribute(Qt::WA_ForceDisabled, isDisabledByOwner);
    }

    QWidget *m_widget;
    bool m_isBusy = false;
};

} // namespace

StoreView::StoreView(AppState &state) : m_state(state)
{
    connect(&state, &AppState::changed, this, &StoreView::refreshView);
}

void StoreView::refreshView()
{
    if (isVisible() && !window()->isMinimized())
        rebuild();
}

void StoreView::showEvent(QShowEvent *)
{
    rebuild();
}

void disableDuringMutation(AppState &state, QWidget *widget)
{
    new MutationAvailability(state, widget);
}
