#include "ui/settings/SettingsView.h"

#include "base/Files.h"
#include "base/Lists.h"
#include "base/Log.h"
#include "kit/Sandbox.h"
#include "kit/Wait.h"
#include "kit/Workspace.h"
#include "kit/store/StoreFixture.h"
#include "kit/ui/Widgets.h"
#include "model/Wording.h"
#include "ui/common/ScrollPage.h"
#include "ui/common/TextFields.h"
#include "ui/settings/FolderListEditor.h"
#include "ui/settings/IgnoredCachesField.h"
#include "update/Updater.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>

using testing::ElementsAre;
using testing::IsEmpty;
using testing::IsSupersetOf;

namespace {

class Settings : public StoreFixture
{
protected:
    enum Sheet { roots, neverClean };

    Settings()
    {
        options.operations.diskInsightOperation = [](const auto &) { return DiskInsightReport(); };
        options.operations.diskScanOperation =
            [gate = diskScans,
             scan = StoreOperations().completed(host).diskScanOperation](const DiskScanRequest &request) {
                DiskScanResult found = scan(request);
                gate.pass();
                return found;
            };
    }

    ~Settings() override
    {
        diskScans.open();
        Wording::setCurrent(false);
    }

    void open() { showWindow(view.emplace(state()), {720, 560}); }
    SettingsView *window() { return &*view; }

    void restart()
    {
        view.reset();
        quit();
        open();
    }

    void choose(const QString &menu, const QString &option)
    {
        click(window(), menu);
        click(window(), option);
    }

    void edit(Sheet which) { click(findWidgets(window(), u"Edit…"_s).value(which)); }
    FolderListEditor *sheet() { return window()->findChild<FolderListEditor *>(); }
    QString draft() { return sheet()->findChild<TextEditor *>()->toPlainText(); }
    IgnoredCachesField *cachesField() { return window()->findChild<IgnoredCachesField *>(); }

    static void retype(const QString &text)
    {
        press(QKeySequence::SelectAll);
        type(text);
    }

    void excludeElsewhere(const QString &name)
    {
        state().settings.edit([&](AppSettings &settings) { settings.diskIgnoredCacheNames << name; });
        settleEvents();
    }

    /// A scanned repository with installed packages. Gives their folder.
    QString projectWithPackages(const QString &name)
    {
        const Repository repository = Workspace().repository(name);
        repository.write(u"package.json"_s, "{}");
        repository.write(u"package-lock.json"_s, "{}");
        repository.commit(u".gitignore"_s, "node_modules\n");
        repository.write(u"node_modules/.package-lock.json"_s, "{}");
        repository.write(u"node_modules/left/index.js"_s, QByteArray(2 << 20, 'x'));
        useRealScans();
        return repository.path + u"/node_modules"_s;
    }

    QStringList offeredOnDisk()
    {
        EXPECT_TRUE(waitUntil([&] { return state().diskScan() && !state().isDiskScanning(); }));
        return state().diskScan() ? state().diskScan()->itemSizes().keys() : QStringList();
    }

    const Gate diskScans;
    std::optional<SettingsView> view;
};

} // namespace

TEST_F(Settings, EveryControlTakesEffectAtOnceAndSurvivesARestart)
{
    open();
    EXPECT_FALSE(entryExists(state().settingsURL())) << "Showing them saves nothing.";
    choose(u"Full scan"_s, u"Every 2 minutes"_s);
    EXPECT_TRUE(state().isAutomaticRefreshRunning());
    choose(u"Full scan"_s, u"Manual only"_s);
    EXPECT_FALSE(state().isAutomaticRefreshRunning());
    choose(u"Flag as high CPU above"_s, u"60%"_s);
    choose(u"Flag as high memory above"_s, u"4.0 GB"_s);
    choose(u"Treat work as done after inactivity of"_s, u"72 h"_s);
    choose(u"Menu bar shows"_s, u"Memory held"_s);
    const QMap<QString, bool> switches = {{u"Fetch git remotes to detect merged branches"_s, false},
                                          {u"Check for updates every day"_s, false},
                                          {u"Plain language"_s, true},
                                          {u"Notify when a process crosses the CPU threshold"_s, false},
                                          {u"Notify when finished work is still running"_s, false}};
    for (const QString &name : switches.keys())
        click(window(), name);

    const auto expectTheChoices = [&] {
        EXPECT_EQ(state().settings(),
                  (AppSettings{.projectRoots = AppSettings::fallback(Sandbox::home()).projectRoots,
                               .refreshIntervalSeconds = 0,
                               .fetchesRemotesForMergeDetection = false,
                               .highCPUThreshold = 60,
                               .highMemoryThresholdBytes = quint64(4) << 30,
                               .cleanupInactivityHours = 72,
                               .plainLanguage = true,
                               .menuBarDisplay = u"memory"_s,
                               .notifiesOnHighCPU = false,
                               .notifiesOnStaleRuntime = false}));
        EXPECT_FALSE(state().updater().checksAutomatically());
        EXPECT_TRUE(Wording::current());
        EXPECT_TRUE(showsText(window(), u"Once a day per project copy;"_s));
        EXPECT_THAT(visibleTexts(window()), IsSupersetOf({"Manual only", "60%", "4.0 GB", "72 h", "Memory held"}));
        for (const auto &[name, isOn] : switches.asKeyValueRange())
            EXPECT_EQ(findButton(window(), name)->isChecked(), isOn) << name;
    };
    expectTheChoices();
    restart();
    expectTheChoices();
}

TEST_F(Settings, TabWalksDownTheWindowAndKeepsTheFocusInView)
{
    constexpr int controlCount = 16;
    open();
    int formerTop = 0;
    for (int step = 0; step < controlCount; ++step) {
        press(Qt::Key_Tab);
        const QWidget *control = QApplication::focusWidget();
        const int top = control->mapTo(window()->findChild<ScrollPage *>()->widget(), QPoint()).y();
        EXPECT_LT(std::exchange(formerTop, top), top) << control->accessibleName();
        EXPECT_FALSE(control->visibleRegion().isEmpty()) << control->accessibleName();
    }
}

TEST_F(Settings, AChangeThatCouldNotBeSavedIsReportedInTheWindow)
{
    // Else the watch of the file may find the folder first, and the save would set it aside.
    options.settingsSettleDelay = 24h;
    open();
    state().actionMessage.set(ActionMessage::info(u"Stopped"_s, u"Somewhere else."_s));
    EXPECT_FALSE(showsText(window(), u"Stopped"_s));
    ASSERT_TRUE(QDir().mkpath(state().settingsURL()));

    click(window(), u"Plain language"_s);

    EXPECT_TRUE(waitUntil([&] { return showsText(window(), u"Settings could not be saved"_s); }));
}

TEST_F(Settings, NewRootsAreScannedAndSurviveARestart)
{
    const QString clients = Sandbox::home() + u"/Clients <b>&\u00a0Co"_s;
    Workspace{clients}.repository(u"shop"_s);
    Workspace{Sandbox::home() + u"/own"_s}.repository(u"blog"_s);
    useRealScans();
    open();
    edit(roots);
    retype(u"/abandoned"_s);
    click(sheet(), u"Cancel"_s);
    EXPECT_FALSE(entryExists(state().settingsURL()));

    edit(roots);
    EXPECT_EQ(draft(), state().settings().projectRoots.join(u'\n'));
    retype(u" ~/own"_s);
    press(Qt::Key_Return);
    press(Qt::Key_Return);
    click(sheet(), u"Add Folder…"_s);
    auto *chooser = window()->findChild<QFileDialog *>();
    chooser->setDirectory(clients);
    click(chooser, u"Add"_s);
    EXPECT_TRUE(draft().startsWith(u"~/own\n/"_s)) << draft();
    click(sheet(), u"Save and Rescan"_s);

    ASSERT_TRUE(settle());
    EXPECT_FALSE(sheet());
    EXPECT_THAT(mapped(state().projects(), &ProjectSnapshot::name), ElementsAre("blog", "shop"));
    restart();
    EXPECT_TRUE(findWidget(window(), u"~/own   ~/Clients <b>&\u00a0Co"_s));
}

TEST_F(Settings, ALineThatWouldDoNothingIsRefusedAndTheDraftStays)
{
    const std::tuple<Sheet, QString, QString> cases[] = {{roots, u"Save and Rescan"_s, u"~bob/x"_s},
                                                         {neverClean, u"Save"_s, u"Work/<b>shop"_s},
                                                         {neverClean, u"Save"_s, u"/"_s}};
    open();
    for (const auto &[which, saveTitle, line] : cases) {
        edit(which);
        retype(line);
        click(sheet(), saveTitle);

        ASSERT_TRUE(sheet());
        EXPECT_TRUE(showsText(sheet(), u"“%1”"_s.arg(line)));
        EXPECT_EQ(draft(), line);
        type(u"x"_s);
        EXPECT_FALSE(showsText(sheet(), u"Nothing was saved."_s));
        press(Qt::Key_Escape);
    }
    EXPECT_FALSE(entryExists(state().settingsURL()));
}

TEST_F(Settings, AFolderProtectedDuringAScanStaysOutOfItsResult)
{
    const QString blog = projectWithPackages(u"blog"_s);
    const QString shop = projectWithPackages(u"shop"_s);
    scan();
    state().runDiskScan();
    ASSERT_THAT(offeredOnDisk(), testing::UnorderedElementsAre(blog, shop));
    diskScans.close();
    state().runDiskScan();
    ASSERT_TRUE(waitUntil([&] { return diskScans.arrivals() == 2; }));
    open();

    edit(neverClean);
    type(u"~/Work/shop"_s);
    click(sheet(), u"Save"_s);

    EXPECT_FALSE(state().diskScan());
    diskScans.open();
    EXPECT_THAT(offeredOnDisk(), ElementsAre(blog));

    edit(neverClean);
    press(Qt::Key_Return);
    click(sheet(), u"Save"_s);
    EXPECT_TRUE(state().diskScan() && !state().isDiskScanning()) << "The list is the same.";
    restart();
    EXPECT_TRUE(findWidget(window(), u"~/Work/shop"_s));
}

TEST_F(Settings, ReturnCommitsIgnoredCacheNamesAndScansTheDisk)
{
    const QString packages = projectWithPackages(u"shop"_s);
    scan();
    state().runDiskScan();
    ASSERT_THAT(offeredOnDisk(), ElementsAre(packages));
    open();
    click(cachesField());
    type(u" node_modules ,, vendor,"_s);
    EXPECT_THAT(state().settings().diskIgnoredCacheNames, IsEmpty());

    press(Qt::Key_Return);

    EXPECT_THAT(offeredOnDisk(), IsEmpty());
    type(u", draft"_s);
    restart();
    EXPECT_EQ(cachesField()->text(), u"node_modules, vendor"_s);
}

TEST_F(Settings, ACacheNameExcludedElsewhereIsNeverDropped)
{
    open();
    excludeElsewhere(u"dist"_s);
    EXPECT_EQ(cachesField()->text(), u"dist"_s);

    click(cachesField());
    retype(u"vendor"_s);
    excludeElsewhere(u"target"_s);
    EXPECT_EQ(cachesField()->text(), u"vendor"_s);
    press(Qt::Key_Return);

    EXPECT_THAT(state().settings().diskIgnoredCacheNames, ElementsAre("vendor", "target"));
    EXPECT_EQ(cachesField()->text(), u"vendor, target"_s);
}

TEST_F(Settings, ClearAndSaveWaitForARunningAction)
{
    state().ignoreCleanupTarget(u"/srv/shop-old"_s);
    open();
    {
        const MutationGuard cleanup = state().holdMutation(u"Cleaning"_s);
        click(window(), u"Clear"_s);
        EXPECT_TRUE(findWidget(window(), u"Dismissed suggestions: 1"_s));
        edit(neverClean);
        EXPECT_FALSE(findButton(sheet(), u"Save"_s)->isEnabled());
        click(sheet(), u"Cancel"_s);
    }
    click(window(), u"Clear"_s);
    restart();
    EXPECT_TRUE(findWidget(window(), u"Dismissed suggestions: 0"_s));
}

TEST_F(Settings, RevealsTheLogAndSaysThatThisCopyCannotUpdate)
{
    open();
    click(window(), u"Reveal in Files"_s);
    EXPECT_THAT(desktop->revealed, ElementsAre(Log::fileURL(host.places.logs)));

    EXPECT_TRUE(showsText(window(), u"Updates come from "_s));
    click(window(), u"Check Now"_s);
    EXPECT_TRUE(showsText(window(), u"This copy can't update itself."_s));
    EXPECT_TRUE(findButton(window(), u"Check Now"_s)->isEnabled());
}
