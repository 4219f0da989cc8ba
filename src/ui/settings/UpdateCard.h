#pragma once

#include "ui/common/Surface.h"

#include <optional>

class ProgressBar;
class Updater;
struct UpdatePrompt;

/// The update on offer: first the choice, then how far it has come.
class UpdateCard : public Surface
{
    Q_OBJECT

public:
    enum class Style { popover, sidebar };

    UpdateCard(Updater &updater, Style style);

    /// The line under the title. It is empty for an offer without notes.
    static QString detail(const UpdatePrompt &prompt);

    /// Without a prompt it is hidden.
    void setPrompt(const std::optional<UpdatePrompt> &prompt);

private:
    Label *m_title;
    Label *m_detail;
    QWidget *m_buttons;
    ProgressBar *m_progress;
};
