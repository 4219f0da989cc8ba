#include "ui/disk/DiskNotices.h"

#include "base/Literals.h"
#include "disk/DiskScanResult.h"
#include "ui/common/Icon.h"
#include "ui/common/Label.h"
#include "ui/common/LoadingScreen.h"
#include "ui/common/Spinner.h"
#include "ui/disk/DiskRowView.h"

namespace {

constexpr int mostWarnings = 4;
constexpr int skeletonRows = 5;

QWidget *skeletonRow(int titleWidth)
{
    auto *circle = new Surface({.radius = capsule, .stroke = DS::white(0.12), .strokeWidth = 1.5});
    circle->setFixedSize(16, 16);
    return fixedHeight(DiskRowView::rowHeight,
                       hStack(DiskRowView::spacing,
                              {centeredIn(DiskRowView::markWidth, 16, circle), new SkeletonBar(titleWidth, 10),
                               spacer(), new SkeletonBar(44, 12), new SkeletonBar(54, 10)})
                           .padded(DiskRowView::inset, 0, 48, 0));
}

} // namespace

DiskWarnings::DiskWarnings() : Surface({.fill = DS::amberDotBg, .radius = 8})
{
    const Stack column =
        vStack(4, {new Label(u"Some items were skipped for safety"_s, Font::semibold(12, DS::amberDeep))});
    for (int line = 0; line < mostWarnings; ++line) {
        m_lines << new Label(Font::regular(11.5, DS::amberDeep), Label::wrapping);
        column.add(m_lines.last());
    }
    column.padded(12).into(this);
}

void DiskWarnings::display(const QStringList &warnings)
{
    for (qsizetype line = 0; line < m_lines.size(); ++line)
        m_lines[line]->setTextOrHide(warnings.value(line));
    setVisible(!warnings.isEmpty());
}

ArtifactsPlaceholder::ArtifactsPlaceholder()
    : Surface(rCardLook(12)), m_text(new Label(Font::regular(11.5, DS::white(0.5))))
{
    hStack(8, {new Icon(u"photo.on.rectangle.angled"_s, Font::regular(13, DS::white(0.4))), m_text})
        .padded(14)
        .into(this);
}

void ArtifactsPlaceholder::display(const DiskScanResult &scan)
{
    m_text->setText(
        scan.artifacts.isEmpty()
            ? u"No artifacts in the last scan. If it ran while projects were still loading, Rescan picks them up."_s
            : u"No artifacts match these filters. Try All, or pick another project."_s);
}

QWidget *diskSkeleton()
{
    const Stack rows = vStack(0);
    for (int row = 0; row < skeletonRows; ++row) {
        if (row > 0)
            rows.add(divider());
        rows.add(skeletonRow(row % 2 == 0 ? 180 : 140));
    }
    return rCard(rows);
}

QWidget *diskRescanningLine()
{
    auto *text = new Label(u"Scanning again. Showing the last results. Filters and selection still work."_s,
                           Font::regular(11.5, DS::white(0.5)));
    return hStack(7, {new Spinner, text}).padded(6, 0).widget();
}
