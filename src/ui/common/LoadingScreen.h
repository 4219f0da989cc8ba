#pragma once

#include "ui/common/Animation.h"

#include <QWidget>

#include <optional>

class Label;

/// A pulsing bar that stands for a text to come. Without a width it takes what it is offered.
class SkeletonBar : public QWidget
{
    Q_OBJECT

public:
    SkeletonBar(std::optional<int> width, int height);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Loop m_pulse;
};

/// The outline of a page that has no data yet. It brings its own page column.
class LoadingScreen : public QWidget
{
    Q_OBJECT

public:
    explicit LoadingScreen(const QString &message = {});

    void setMessage(const QString &message);

private:
    Label *m_message;
};
