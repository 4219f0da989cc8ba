#pragma once

#include <QWidget>

class Control;
class Label;
class UpdateCard;
class Updater;

/// The offer's card or, once that was put away, one line that brings it back.
class SidebarUpdateSlot : public QWidget
{
    Q_OBJECT

public:
    explicit SidebarUpdateSlot(Updater &updater);

    /// Follows the updater. While that knows no update, the slot is hidden.
    void refresh();

private:
    Updater &m_updater;
    UpdateCard *m_card;
    Label *m_reminderText;
    Control *m_reminder;
};
