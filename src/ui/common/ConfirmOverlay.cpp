#include "ui/common/ConfirmOverlay.h"

#include "base/Literals.h"
#include "model/Formatters.h"
#include "ui/common/Buttons.h"
#include "ui/common/DangerButton.h"
#include "ui/common/Label.h"
#include "ui/common/ScrollPage.h"
#include "ui/common/Surface.h"

namespace {

constexpr qsizetype mostFilesListed = 8;

QWidget *checksPanel(const QList<CleanupCheck> &checks)
{
    const Stack rows = vStack(5).padded(12, 10);
    for (const CleanupCheck &check : checks)
        rows.add(cleanupCheckRow(check));
    return new Surface({.fill = DS::panel, .radius = 8, .stroke = DS::border07}, rows);
}

Stack fileList(const QList<ConfirmSpec::File> &files)
{
    const TextStyle style = Font::regular(11, DS::white(0.75)).mono();
    const Stack lines = vStack(3).padded(2, 10, 0, 0);
    for (const ConfirmSpec::File &file : files.mid(0, mostFilesListed)) {
        const Stack line = hStack(6, {new Label(file.path, style, Label::elidingMiddle)});
        if (!file.state.isEmpty())
            line.add(new Label(file.state, style.colored(DS::rAmber)));
        lines.add(line);
    }
    if (files.size() > mostFilesListed)
        lines.add(new Label(u"+ %1 more"_s.arg(files.size() - mostFilesListed), style.colored(DS::white(0.45))));
    return lines;
}

Stack description(const ConfirmSpec &spec)
{
    const Stack column =
        vStack(0,
               {new Label(spec.title, Font::bold(14), Label::wrapping), gap(4),
                new Label(spec.message, Font::regular(11.5, DS::inkSecondary).spaced(2.5), Label::wrapping), gap(12)});
    if (!spec.checks.isEmpty())
        column.add(checksPanel(spec.checks));
    if (!spec.files.isEmpty())
        column.add(fileList(spec.files));
    return column.add(gap(10)).add(
        new Label(abbreviatedPath(spec.path), Font::regular(10.5, DS::gray).mono(), Label::wrapping));
}

} // namespace

ConfirmOverlay::ConfirmOverlay(AppState &state, const ConfirmSpec &spec, const Action &onCancel)
    : Overlay({.top = 90, .backdrop = DS::srgb(20 / 255., 22 / 255., 28 / 255., 0.32), .cancelsOnEscape = false})
{
    setOnCancel(onCancel);
    auto *cancelButton = new DSButton(u"Cancel"_s, onCancel, {.weight = QFont::Medium, .horizontalPadding = 16});
    auto *dangerButton = new DangerButton(state, spec.buttonTitle, {});
    dangerButton->setAction([dangerButton, action = spec.action] {
        dangerButton->setAction({});
        action();
    });
    // In a low window the description scrolls, so that the buttons stay in reach.
    setContent(vStack(14,
                      {new ScrollPage(description(spec).padded(20, 0)),
                       hStack(8, {spacer(), cancelButton, dangerButton}).padded(20, 0)})
                   .padded(0, 20, 0, 16));
}

Stack cleanupCheckRow(const CleanupCheck &check)
{
    const QString glyph = !check.ok ? u"?"_s : *check.ok ? u"✓"_s : u"✕"_s;
    const QColor color = !check.ok ? DS::amberDeep : *check.ok ? DS::greenDeep : DS::redDeep;
    const TextStyle text = Font::regular(11.5, check.ok == true ? DS::inkLabel : color);
    return hStack(7,
                  {fixedWidth(12, new Label(glyph, Font::bold(11, color), Label::rigid)),
                   stretched(new Label(check.text, text, Label::wrapping))})
        .aligned(Qt::AlignBaseline);
}
