#include "ui/worktrees/smartscan/SmartScanScreen.h"

#include "ui/common/FadingPicture.h"
#include "ui/common/Tokens.h"
#include "ui/worktrees/smartscan/CleanStages.h"
#include "ui/worktrees/smartscan/ScanStages.h"
#include "ui/worktrees/smartscan/SmartScanResults.h"

#include <QPainter>

SmartScanScreen::SmartScanScreen(const PageContext &context) : StoreView(context.state), m_context(context) {}

void SmartScanScreen::rebuild()
{
    if (std::exchange(m_stage, state().smartScanStage()) == state().smartScanStage())
        return;
    QPixmap leaving;
    if (m_view) {
        leaving = grab();
        // Left alone, Qt would hand the focus to whichever control comes next.
        if (m_view->isAncestorOf(window()->focusWidget()))
            setFocus();
        m_view->hide();
        m_view->deleteLater();
    }
    delete m_fade;
    m_view = makeStageView();
    m_view->setParent(this);
    m_view->setGeometry(rect());
    m_view->show();
    if (!leaving.isNull())
        m_fade = new FadingPicture(std::move(leaving), this, rect(), 200ms);
}

void SmartScanScreen::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), DS::canvas);
}

void SmartScanScreen::resizeEvent(QResizeEvent *)
{
    delete m_fade;
    if (m_view)
        m_view->setGeometry(rect());
}

QWidget *SmartScanScreen::makeStageView() const
{
    using enum AppState::SmartScanStage;
    switch (state().smartScanStage()) {
    case ready:
        return new SmartScanReady(state());
    case scanning:
        return new SmartScanScanning(state());
    case results:
        return new SmartScanResults(m_context);
    case cleaning:
        return new SmartScanCleaning(state());
    case done:
        break;
    }
    return new SmartScanDone(state());
}
