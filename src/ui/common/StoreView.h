#pragma once

#include <QWidget>

class AppState;

/// A widget that shows the store. It rebuilds whenever it is shown and whenever the store changes meanwhile, and
/// computes nothing while hidden.
class StoreView : public QWidget
{
    Q_OBJECT

public:
    explicit StoreView(AppState &state);

    /// For a change of the view's own state, such as its filter: rebuilds now, or when next shown.
    void refreshView();

protected:
    AppState &state() const { return m_state; }
    /// Brings the existing widgets up to date.
    virtual void rebuild() = 0;

    void showEvent(QShowEvent *event) override;

private:
    AppState &m_state;
};

/// Disables and dims the widget while an exclusive action runs. Its own `setEnabled` still counts afterwards.
void disableDuringMutation(AppState &state, QWidget *widget);

/// The same, giving the widget back, for use inside a layout.
template<typename Widget>
Widget *mutationDisabled(AppState &state, Widget *widget)
{
    disableDuringMutation(state, widget);
    return widget;
}
