#include "scan/Filing.h"

#include "base/Paths.h"
#include "kit/Sandbox.h"

namespace {

/// Which worktrees one container keeps busy, of two projects that lie side by side in one folder.
struct Reach {
    QString what;
    QStringList mounts;
    QString composeFolder;
    QString mappedWorkingFolder;
    QString state = u"running"_s;
    /// The last names of the worktrees that it occupies or runs in.
    QString occupied;
};

ProjectSnapshot project(const QString &root, const QStringList &linked)
{
    ProjectSnapshot project{.name = lastPathComponent(root), .rootPath = root};
    project.worktrees << WorktreeSnapshot{.path = root, .isMainCheckout = true};
    for (const QString &path : linked)
        project.worktrees << WorktreeSnapshot{.path = path};
    return project;
}

TEST(Filing, AContainerThatMountsAFolderAboveWorktreesOccupiesThoseItMayUse)
{
    const Reach cases[] = {
        {u"the projects folder"_s, {u"/p"_s}, {}, {}, u"running"_s, u"shop inner shop-b blog blog-c"_s},
        {u"the same, paused"_s, {u"/p"_s}, {}, {}, u"paused"_s, u"shop inner shop-b blog blog-c"_s},
        {u"the same, stopped"_s, {u"/p"_s}, {}, {}, u"exited"_s, {}},
        {u"the projects folder for a stack elsewhere"_s,
         {u"/p"_s},
         u"/srv/infra"_s,
         {},
         u"running"_s,
         u"shop inner shop-b blog blog-c"_s},
        {u"the projects folder for a stack in one worktree"_s,
         {u"/p"_s},
         u"/p/shop-b"_s,
         {},
         u"running"_s,
         u"shop-b"_s},
        {u"the projects folder, working in one worktree"_s,
         {u"/p"_s},
         {},
         u"/p/blog-c/app"_s,
         u"running"_s,
         u"blog-c"_s},
        {u"a main checkout with a worktree inside"_s, {u"/p/shop"_s}, {}, {}, u"running"_s, u"shop inner"_s},
        {u"the same for a stack in the main checkout"_s, {u"/p/shop"_s}, u"/p/shop"_s, {}, u"running"_s, u"shop"_s},
        {u"a folder inside one worktree"_s, {u"/p/shop-b/data"_s}, {}, {}, u"running"_s, u"shop-b"_s},
        {u"the whole system"_s, {u"/"_s}, {}, {}, u"running"_s, {}},
    };
    const QList<ProjectSnapshot> projects{project(u"/p/shop"_s, {u"/p/shop/.trees/inner"_s, u"/p/shop-b"_s}),
                                          project(u"/p/blog"_s, {u"/p/blog-c"_s})};
    for (const Reach &reach : cases) {
        SCOPED_TRACE(reach.what.toStdString());
        const ContainerSnapshot container{.id = u"c"_s,
                                          .name = u"tool"_s,
                                          .composeProject = reach.composeFolder.isEmpty() ? QString() : u"tool"_s,
                                          .workingDirectory = reach.composeFolder,
                                          .state = reach.state,
                                          .mountSources = reach.mounts,
                                          .mappedWorkingDirectory = reach.mappedWorkingFolder};
        QStringList occupied;
        for (const ProjectSnapshot &filedProject : filed(projects, {container}, {}).projects) {
            for (const WorktreeSnapshot &worktree : filedProject.worktrees) {
                if (filedProject.runtime(worktree).isOccupied())
                    occupied << lastPathComponent(worktree.path);
            }
        }
        EXPECT_EQ(occupied.join(u' '), reach.occupied);
    }
}

} // namespace
