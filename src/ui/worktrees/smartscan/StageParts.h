#pragma once

#include "ui/common/Control.h"
#include "ui/common/Label.h"
#include "ui/common/Layout.h"
#include "ui/worktrees/smartscan/StageModel.h"

#include <QKeySequence>

class Button;
class Icon;
class StatTile;
class UsageBar;

inline constexpr int panelRowInset = 18;
inline constexpr int itemRowInset = 86;

/// What scrolls below a stage's header.
QWidget *paneBody(const QList<StackItem> &content);

QWidget *rowDivider(int inset);

/// The stage's call to action, with the keycap of its shortcut.
Button *stageButton(const QString &title, const QString &keycap, Action action);
Button *stageTextButton(const QString &title, Action action);

/// The keys click the button for as long as it is shown and enabled. A key that is held down does so only once.
void clickOnKeys(QAbstractButton *button, const QList<QKeySequence> &keys);

/// An icon, a title with a detail below it, and something at the right end.
class PanelRow : public QWidget
{
public:
    explicit PanelRow(const QString &symbol, const StackItem &trailing = gap(0), const LabelOptions &detail = {});

    void setTexts(const QString &title, const QString &detail);
    void setDim(bool isDim);

private:
    Icon *m_icon;
    Label *m_title;
    Label *m_detail;
};

class StepMark : public QWidget
{
public:
    StepMark();

    /// Shows the step's progress where it has one, and else its state.
    void display(const StageStep &step);

private:
    QMap<StepState, QWidget *> m_marks;
    UsageBar *m_bar;
};

/// The rows of a panel, one for each step.
class StepRows : public QWidget
{
public:
    StepRows();

    void display(const QList<StageStep> &steps);

private:
    struct Row {
        QWidget *divider;
        PanelRow *texts;
        StepMark *mark;
    };

    QMap<CleanupCategory, Row> m_rows;
};

/// Up to four figures side by side. It is hidden while it has none.
class StageTileRow : public QWidget
{
public:
    StageTileRow();

    void display(const QList<StageTile> &tiles);

private:
    QList<StatTile *> m_tiles;
};
