#pragma once

#include "ui/common/PageContext.h"
#include "ui/common/StoreView.h"

#include <QPointer>

class Overlay;
class ToastCard;

/// A window that holds pages. It keeps their project filter, and shows one confirmation and the store's toast above
/// them.
class PageWindow : public StoreView
{
    Q_OBJECT

public:
    explicit PageWindow(AppState &state);
    ~PageWindow() override;

    ProjectFilter &projectFilter() { return m_projectFilter; }
    PageContext pageContext();
    /// Takes the place of the confirmation that shows. Nothing only closes it.
    void presentConfirm(const std::optional<ConfirmSpec> &spec);
    virtual void showSection(AppSection section) = 0;

protected:
    void rebuild() override;

private:
    ProjectFilter m_projectFilter;
    QPointer<Overlay> m_confirmation;
    ToastCard *m_toast;
};
