#pragma once

#include "ui/common/ConfirmSpec.h"
#include "ui/monitor/StrayListeners.h"

#include <QWidget>

class Button;
class Collapsible;
class GroupPanel;
class KeyedList;

/// The listeners that no project claims: the strays in a panel, and the others behind one line.
class StraySection : public QWidget
{
    Q_OBJECT

public:
    StraySection(AppState &state, const PresentConfirm &presentConfirm);

    void display(const UnownedListeners &listeners);

private:
    void updateStrays();
    void updateBackground();

    AppState &m_state;
    UnownedListeners m_listeners;
    bool m_showsHidden = false;

    KeyedList *m_strayList;
    Button *m_quitAll;
    GroupPanel *m_panel;
    Button *m_hiddenLine;
    KeyedList *m_backgroundList;
    Collapsible *m_drawer;
};
