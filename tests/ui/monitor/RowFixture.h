#pragma once

#include "kit/MadeUp.h"
#include "kit/store/StoreFixture.h"
#include "kit/ui/Widgets.h"

/// The project "shop" with one linked worktree, to be changed at will before `row` is called.
class RowFixture : public StoreFixture
{
protected:
    /// The linked worktree's row, once the store shows the project as it is now.
    WorkspaceRow row() { return rows().at(1); }

    QList<WorkspaceRow> rows()
    {
        show({.projects = {project}, .issues = issues, .lacksCompose = lacksCompose});
        return state().rows();
    }

    /// Lets these ports answer the store's probes, and waits until it knows. It must come before the store is made.
    void serveWeb(const QHash<int, QString> &schemes)
    {
        options.operations.webSchemeOperation = [schemes](int port) {
            return schemes.contains(port) ? std::optional(schemes[port]) : std::nullopt;
        };
        rows();
        ASSERT_TRUE(waitUntil([&] { return state().webPorts() == schemes; }));
    }

    WorktreeSnapshot &worktree() { return project.worktrees[1]; }

    ProcessListener &addServer(int pid, int port, double cpuPercent = 1)
    {
        return project.listeners.emplace_back(MadeUp::server(pid, port, worktree().path, cpuPercent));
    }

    ContainerSnapshot &addContainer(const QString &stack, const QString &service)
    {
        return project.containers.emplace_back(MadeUp::container(stack, service, worktree().path));
    }

    ProjectSnapshot project = MadeUp::project(u"shop"_s, {MadeUp::worktree(u"feature"_s)});
    QList<ScanIssue> issues;
    bool lacksCompose = false;
};
