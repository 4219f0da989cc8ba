#pragma once

#include "ui/common/ConfirmSpec.h"
#include "ui/common/StoreView.h"

/// What finished work left running, with a panel for each kind that the store's report lists.
class LeftoversSection : public StoreView
{
    Q_OBJECT

public:
    LeftoversSection(AppState &state, const PresentConfirm &presentConfirm);

protected:
    void rebuild() override;

private:
    class Panel;

    QList<Panel *> m_panels;
};
