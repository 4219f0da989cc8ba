#pragma once

#include "ui/common/Control.h"
#include "ui/monitor/pulse/PulseChart.h"
#include "ui/monitor/pulse/PulseModel.h"

class Button;
class Label;
class RollingFigure;
class Stack;
class StackItem;
class UsageBar;

/// A quarter of the pulse strip: a caption, a figure with a word beside it, and something below.
class PulseCell : public QWidget
{
public:
    /// Marks the element at this point and no other. The frame is in the cell's coordinates, as the point is.
    virtual std::optional<PulseChart::Hit> pointAt(const std::optional<QPointF> &) { return std::nullopt; }

protected:
    /// A unit stands closer to its figure than a note does, and is larger.
    enum class Companion { note, unit };

    PulseCell(const QString &caption, Companion companion, const QString &companionText = {});

    Stack column(const StackItem &below) const;
    void setContent(const Stack &content);
    std::optional<PulseChart::Hit> pointInto(PulseChart *chart, const std::optional<QPointF> &point) const;

    Label *m_caption;
    RollingFigure *m_figure;
    Label *m_companion;
    QWidget *m_figureLine;
};

class RunningCell : public PulseCell
{
public:
    RunningCell();

    void display(const PulseModel::Running &model);
    std::optional<PulseChart::Hit> pointAt(const std::optional<QPointF> &point) override;

private:
    RuntimeDotsChart *m_dots;
    Label *m_overflow;
    PulseMetricHover m_overflowDetail;
};

class CPUCell : public PulseCell
{
public:
    CPUCell();

    void display(const PulseModel::CPU &model);
    std::optional<PulseChart::Hit> pointAt(const std::optional<QPointF> &point) override;

private:
    Label *m_peak;
    Sparkline *m_history;
};

class MemoryCell : public PulseCell
{
public:
    MemoryCell();

    void display(const PulseModel::Memory &model);
    std::optional<PulseChart::Hit> pointAt(const std::optional<QPointF> &point) override;

private:
    UsageBar *m_bar;
    PulseMetricHover m_detail;
};

class FinishedWorkCell : public PulseCell
{
public:
    FinishedWorkCell(const Action &onOpenCleanup, const std::function<void(const QString &)> &copy);

    void display(const PulseModel::FinishedWork &model);

private:
    Button *m_link;
    /// What the link copies, or empty when it opens Smart Scan.
    QString m_command;
};
