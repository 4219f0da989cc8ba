#include "base/Files.h"
#include "base/Lists.h"
#include "kit/Child.h"
#include "kit/TrashCan.h"
#include "kit/Workspace.h"
#include "kit/store/StoreFixture.h"
#include "kit/ui/PageHost.h"
#include "ui/disk/DiskScreen.h"
#include "ui/disk/DiskSelection.h"

#include <QAbstractButton>

using testing::ElementsAre;
using testing::UnorderedElementsAre;

namespace {

class DiskReview : public StoreFixture
{
protected:
    DiskReview()
    {
        useRealScans();
        options.operations.scanOperation = [scan = StoreOperations().completed(host).scanOperation,
                                            gate = fullScans](const AppSettings &settings) {
            gate.pass();
            return scan(settings);
        };
        state().settings.set(workspace.settings());
    }

    /// The "node_modules" of a new repository.
    QString modulesIn(const QString &name) const
    {
        const Repository repository = workspace.repository(name);
        repository.commit(u".gitignore"_s, "node_modules\n");
        repository.write(u"node_modules/.package-lock.json"_s, QByteArray(2 << 20, 'x'));
        return repository.path + u"/node_modules"_s;
    }

    const Workspace workspace;
};

} // namespace

TEST_F(DiskReview, HoldsBackWhatCameIntoUseAndMovesTheRestRestorably)
{
    const QString shop = modulesIn(u"shop"_s);
    const QString blog = modulesIn(u"blog"_s);
    const QString docs = modulesIn(u"docs"_s);
    scan();
    PageHost<DiskScreen> window(state());
    ASSERT_TRUE(waitUntil([&] { return showsText(&window, u"3 items across"_s); }));
    for (const QString &name : {u"shop"_s, u"blog"_s, u"docs"_s})
        click(&window, u"%1 · ~/Work/%1"_s.arg(name));
    // The bar slides in over the next frames.
    ASSERT_TRUE(waitUntil([&] { return showsText(&window, u"3 items selected"_s); }));
    findButton(&window, u"Move to Trash…"_s)->click();
    EXPECT_TRUE(showsText(&window, u"3 build caches"_s));
    EXPECT_TRUE(showsText(&window, u"Move 3 items to Trash · 6 MB"_s));

    const Child server(u"node"_s, workspace.root + u"/shop"_s, {u"listen"_s});
    scan();
    EXPECT_TRUE(showsText(&window, u"1 selected item is marked IN USE."_s));

    fullScans.close();
    click(&window, u"Move 2 items to Trash · skipping 1 in use"_s);
    press(Qt::Key_Escape);
    click(&window, u"Cancel"_s);
    EXPECT_TRUE(showsText(&window, u"Moving to Trash…"_s));
    fullScans.open();

    ASSERT_TRUE(waitUntil([&] { return !showsText(&window, u"Review before trashing"_s); }));
    EXPECT_THAT(trashedPaths(), UnorderedElementsAre(blog, docs));
    EXPECT_TRUE(entryExists(shop));
    EXPECT_TRUE(waitUntil([&] { return !showsText(&window, u"selected"_s); }));
    for (const QString &path : {blog, docs})
        EXPECT_TRUE(restoreFromTrash(path) && entryExists(path + u"/.package-lock.json"_s));
}

TEST(TrashPlan, CountsOneOfEachKindInTheSingular)
{
    const auto texts = [](qsizetype count) {
        const TrashPlan plan{.cacheCount = count,
                             .spaceCount = count,
                             .artifactCount = count,
                             .versionCount = count,
                             .toolCount = count};
        return mapped(plan.lines(), &TrashPlan::Line::text);
    };

    EXPECT_THAT(texts(1),
                ElementsAre(u"1 build cache"_s, u"1 agent workspace"_s, u"1 older version"_s, u"1 tool cache"_s,
                            u"1 generated artifact"_s));
    EXPECT_THAT(texts(2),
                ElementsAre(u"2 build caches"_s, u"2 agent workspaces"_s, u"2 older versions"_s, u"2 tool caches"_s,
                            u"2 generated artifacts"_s));
}
