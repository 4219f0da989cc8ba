#pragma once

#include "ui/common/Animation.h"
#include "ui/common/Layout.h"

#include <QWidget>

/// Content that slides open and shut. It starts shut, and is hidden while it is.
class Collapsible : public QWidget
{
    Q_OBJECT

public:
    explicit Collapsible(const StackItem &content);

    bool isExpanded() const { return m_openness.target() > 0; }
    void setExpanded(bool isExpanded);

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent *event) override;

private:
    QWidget *m_content;
    Animated m_openness;
};
