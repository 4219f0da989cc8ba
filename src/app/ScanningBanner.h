#pragma once

#include "ui/common/Animation.h"
#include "ui/common/Surface.h"

#include <optional>

class Underlay;

/// Says that a scan runs, in the bottom right corner of its parent. It lets clicks through.
class ScanningBanner : public Surface
{
    Q_OBJECT

public:
    explicit ScanningBanner(QWidget *parent);

    /// Slides in, or without a text out.
    void setNotice(const std::optional<QString> &notice);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();

    Label *m_text;
    Underlay *m_shadow;
    Animated m_presence;
};
