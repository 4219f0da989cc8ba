#pragma once

#include "model/AppSection.h"
#include "ui/common/ConfirmSpec.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class AppState;

/// The project that the sidebar and all pages of a window are narrowed to.
class ProjectFilter : public QObject
{
    Q_OBJECT

public:
    /// Nothing stands for all projects.
    const std::optional<QString> &name() const { return m_name; }
    void set(const std::optional<QString> &name);

signals:
    void changed();

private:
    std::optional<QString> m_name;
};

/// What the main window hands to a page, which keeps a copy. All of it outlives the page.
struct PageContext {
    AppState &state;
    ProjectFilter &projectFilter;
    PresentConfirm presentConfirm;
    /// Shows another page. The one that asks is hidden, and kept for its next showing.
    std::function<void(AppSection)> onNavigate;
};
