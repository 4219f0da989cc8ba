#pragma once

#include "ui/common/HoverRow.h"

class AppState;
class Label;
class StudioCheckbox;
struct CleanupPlanItem;

/// One item of the plan, below a divider. A click ticks or unticks it.
class ItemRow : public HoverRow
{
public:
    enum class Pick { picked, unpicked, categorySkipped };

    static constexpr int rowHeight = 47;

    explicit ItemRow(AppState &state);

    void display(const CleanupPlanItem &item, Pick pick);

protected:
    void nextCheckState() override {}

private:
    void toggleItem();

    AppState &m_state;
    QString m_id;
    QString m_path;
    Pick m_pick = Pick::picked;
    StudioCheckbox *m_checkbox;
    Label *m_title;
    Label *m_detail;
    Label *m_size;
};
