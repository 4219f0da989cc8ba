#pragma once

#include "kit/ui/Widgets.h"
#include "ui/common/Layout.h"
#include "ui/common/PageWindow.h"

/// One page alone in the active window, with a working confirmation and toast:
///
///     PageHost<DiskScreen> window(state());
///     click(&window, u"Review"_s);
template<typename Page>
class PageHost : public PageWindow
{
public:
    /// The page's room in the main window, at that window's default size and at its smallest.
    static constexpr QSize defaultSize{1060, 768};
    static constexpr QSize smallestSize{880, 648};

    /// `filter` is the project filter that the page opens with.
    explicit PageHost(AppState &state, QSize size = defaultSize, const std::optional<QString> &filter = {})
        : PageWindow(state)
    {
        projectFilter().set(filter);
        m_page = new Page(pageContext());
        vStack(0, {stretched(m_page)}).into(this);
        showWindow(*this, size);
    }

    Page *page() const { return m_page; }
    void showSection(AppSection section) override { navigations << section; }

    /// The sections that the page asked for.
    QList<AppSection> navigations;

private:
    Page *m_page = nullptr;
};
