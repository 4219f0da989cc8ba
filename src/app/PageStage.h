#pragma once

#include "model/AppSection.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>

/// Shows one page at a time, and crosses from one to the next with a blur and a fade. The new page is live and takes
/// clicks from the first moment: the crossing is only a picture above it.
///
/// A page is made the first time its section is chosen and stays, hidden, while another shows: a page computes
/// nothing while hidden and brings its rows up to date in place when it shows again, which costs far less than
/// making it anew.
class PageStage : public QWidget
{
    Q_OBJECT

public:
    /// `make` is called only when the section has no page yet.
    void showPage(AppSection section, const std::function<QWidget *()> &make);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QHash<AppSection, QWidget *> m_pages;
    QWidget *m_page = nullptr;
    QPointer<QWidget> m_crossing;
};
