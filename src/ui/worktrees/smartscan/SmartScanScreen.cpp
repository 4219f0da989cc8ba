#include "ui/worktrees/smartscan/SmartScanScreen.h"

#include "ui/common/Animation.h"
#include "ui/common/Tokens.h"
#include "ui/worktrees/smartscan/CleanStages.h"
#include "ui/worktrees/smartscan/ScanStages.h"
#include "ui/worktrees/smartscan/SmartScanResults.h"

#include <QPainter>

namespace {

/// A picture of the stage that has gone, fading away over the one that came.
class StageFade : public QWidget
{
public:
    StageFade(QPixmap picture, QWidget *page) : QWidget(page), m_picture(std::move(picture)), m_opacity(this, 200ms, 1)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(page->rect());
        show();
        m_opacity.onChange = [this](qreal opacity) {
            if (opacity <= 0)
                deleteLater();
        };
        m_opacity.animateTo(0);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setOpacity(m_opacity.value());
        painter.drawPixmap(0, 0, m_picture);
    }

private:
    QPixmap m_picture;
    Animated m_opacity;
};

} // namespace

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
        m_fade = new StageFade(std::move(leaving), this);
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
