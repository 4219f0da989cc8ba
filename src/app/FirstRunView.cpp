#include "app/FirstRunView.h"

#include "base/Literals.h"
#include "store/AppState.h"
#include "ui/common/Buttons.h"
#include "ui/common/FolderChooser.h"
#include "ui/common/Gauges.h"
#include "ui/common/Label.h"
#include "ui/common/Layout.h"

namespace {

Stack categoryRings()
{
    const Stack rings = hStack(14).aligned(Qt::AlignCenter);
    for (const QString &glyph : {u"arrow.triangle.branch"_s, u"shippingbox"_s, u"bolt.horizontal"_s, u"link"_s}) {
        auto *ring = new UsageRing(44, DS::catWorktrees, 4.5, glyph);
        ring->setFraction(0.72);
        rings.add(ring);
    }
    return rings;
}

void scanFolders(AppState &state, const QStringList &folders)
{
    if (folders.isEmpty())
        return;
    state.settings.edit([&](AppSettings &settings) { settings.projectRoots = folders; });
    state.saveSettings();
    state.refresh();
}

} // namespace

FirstRunView::FirstRunView(AppState &state)
{
    const QString title = u"Choose folders to scan"_s;
    const auto choose = [this, &state, title] {
        // Nothing else can be set up before the first folders are known, so every window waits for them.
        chooseFolders(
            this, title, u"Scan"_s, [&state](const QStringList &folders) { scanFolders(state, folders); },
            ChooserWaits::wholeApplication);
    };
    auto *explanation = new Label(
        u"Velk Zeduv watches the Git worktrees in your project folders. It shows what is still running and "
        "finds finished work that is safe to clean up."_s,
        Font::regular(13, DS::gray).spaced(2), {.lines = LabelOptions::anyLines, .alignment = Qt::AlignHCenter});
    vStack(0,
           {categoryRings(), gap(26),
            new Label(u"See what your agents left behind."_s, Font::semibold(19, DS::white())), gap(8),
            maximumWidthOf(420, explanation), gap(22), new PrimaryButton(title, choose, 13, 16, 7), gap(14),
            new Label(u"Scanning only reads. Nothing is stopped, moved or changed until you say so."_s,
                      Font::regular(11.5, DS::grayFaint))})
        .aligned(Qt::AlignCenter)
        .padded(40)
        .into(this);
}
