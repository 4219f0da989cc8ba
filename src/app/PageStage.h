#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

/// Holds one page at a time, and crosses from one to the next with a blur and a fade. The new page is live and takes
/// clicks from the first moment: the crossing is only a picture above it.
class PageStage : public QWidget
{
    Q_OBJECT

public:
    /// The page that showed is deleted later, since one of its controls may have asked for this.
    void setPage(const std::function<QWidget *()> &make);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_page = nullptr;
    QPointer<QWidget> m_crossing;
};
