#pragma once

#include "store/AppState.h"
#include "ui/common/PageContext.h"
#include "ui/common/StoreView.h"

#include <QPointer>

/// The Smart Scan page. It shows the store's stage, in a new view each time that changes.
class SmartScanScreen : public StoreView
{
public:
    explicit SmartScanScreen(const PageContext &context);

protected:
    void rebuild() override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *makeStageView() const;

    PageContext m_context;
    std::optional<AppState::SmartScanStage> m_stage;
    QWidget *m_view = nullptr;
    QPointer<QWidget> m_fade;
};
