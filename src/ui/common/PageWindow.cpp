#include "ui/common/PageWindow.h"

#include "store/AppState.h"
#include "ui/common/ConfirmOverlay.h"
#include "ui/common/ToastCard.h"

PageWindow::PageWindow(AppState &state)
    : StoreView(state), m_toast(new ToastCard(this, [&state](const QUuid &id) { state.actionMessage.dismiss(id); }))
{
}

PageWindow::~PageWindow()
{
    // The pages go first, because they refer to the filter.
    hide();
    while (QWidget *child = findChild<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        delete child;
}

PageContext PageWindow::pageContext()
{
    return {.state = state(),
            .projectFilter = m_projectFilter,
            .presentConfirm = [this](const std::optional<ConfirmSpec> &spec) { presentConfirm(spec); },
            .onNavigate = [this](AppSection section) { showSection(section); }};
}

void PageWindow::presentConfirm(const std::optional<ConfirmSpec> &spec)
{
    if (const QPointer<Overlay> former = std::exchange(m_confirmation, nullptr))
        former->dismiss();
    if (!spec)
        return;
    m_confirmation = new ConfirmOverlay(state(), *spec, [this] { presentConfirm({}); });
    m_confirmation->present(this);
}

void PageWindow::rebuild()
{
    m_toast->setMessage(state().actionMessage());
}
