#include "app/palette/PaletteResult.h"

#include "base/Overloaded.h"

QString PaletteResult::id() const
{
    return std::visit(Overloaded{[](const WorkspaceRow &row) { return u"wt:"_s + row.id(); },
                                 [](const ProjectSnapshot &project) { return u"project:"_s + project.id(); },
                                 [](const PaletteDiskItem &item) { return u"disk:"_s + item.path; },
                                 [](const PaletteAction &action) { return u"action:"_s + action.id; }},
                      subject);
}

std::optional<QString> PaletteResult::path() const
{
    using Path = std::optional<QString>;
    return std::visit(Overloaded{[](const WorkspaceRow &row) { return Path(row.path()); },
                                 [](const ProjectSnapshot &project) { return Path(project.rootPath); },
                                 [](const PaletteDiskItem &item) { return Path(item.path); },
                                 [](const PaletteAction &) { return Path(); }},
                      subject);
}

void PaletteResult::activate(const PaletteHost &host, const QString &query) const
{
    std::visit(
        Overloaded{[&](const WorkspaceRow &row) {
                       host.onNavigate({AppSection::worktrees, row.project.name, row.displayName()});
                   },
                   [&](const ProjectSnapshot &project) { host.onNavigate({.project = project.name}); },
                   [&](const PaletteDiskItem &) { host.onNavigate({.section = AppSection::disk, .search = query}); },
                   [](const PaletteAction &action) { action.run(); }},
        subject);
}
