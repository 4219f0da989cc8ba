#pragma once

#include "app/menubar/MenuBarModel.h"
#include "ui/monitor/RuntimeQuickAction.h"

#include <QWidget>

class KeyedList;
class Label;

/// The live rows and the strays of the menu-bar panel under their title, or the line that says there are none.
class MenuBarList : public QWidget
{
    Q_OBJECT

public:
    MenuBarList(AppState &state, const RequestQuickAction &request);

    void display(const MenuBarModel &model);

private:
    void listRows();

    AppState &m_state;
    MenuBarModel m_model;
    Label *m_title;
    KeyedList *m_list;
    int m_liveKind;
    int m_strayKind;
    QWidget *m_scroll;
    QWidget *m_spinner;
    Label *m_emptyLine;
    QWidget *m_emptyCard;
};
