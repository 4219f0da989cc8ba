#pragma once

#include <QWidget>

#include <optional>

class Icon;
class Label;
class Spinner;

/// The label of a step that still runs ends with "…".
bool isRunningPhase(const QString &phase);

/// A spinner while the step runs, and a check mark when it is done. The label is its tooltip.
class ActionPhaseGlyph : public QWidget
{
    Q_OBJECT

public:
    explicit ActionPhaseGlyph(QSize frame = {28, 26}, qreal checkSize = 13);

    /// It is hidden while there is no phase, as at first. Call this only once it lies in a layout.
    void setPhase(const std::optional<QString> &phase);

private:
    Spinner *m_spinner;
    Icon *m_check;
};

/// The same glyph with the label beside it.
class ActionPhaseIndicator : public QWidget
{
    Q_OBJECT

public:
    ActionPhaseIndicator();

    void setPhase(const std::optional<QString> &phase);

private:
    ActionPhaseGlyph *m_glyph;
    Label *m_label;
};
