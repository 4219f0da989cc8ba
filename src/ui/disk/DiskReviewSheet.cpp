#include "ui/disk/DiskReviewSheet.h"

#include "model/Formatters.h"
#include "store/AppState.h"
#include "ui/common/Buttons.h"
#include "ui/common/DangerButton.h"
#include "ui/common/Icon.h"
#include "ui/common/Label.h"
#include "ui/common/Surface.h"

namespace {

/// A symbol beside the first line of a text.
QWidget *leadingIcon(const QString &symbol, const QColor &color, const TextStyle &beside)
{
    auto *icon = new Icon(symbol, Font::regular(11, color));
    icon->setFixedSize(15, beside.lineHeight());
    return icon;
}

QWidget *reviewLine(const TrashPlan::Line &line)
{
    const TextStyle style = Font::semibold(12.5);
    const Stack texts =
        hStack(8,
               {new Label(line.text, style, Label::rigid),
                new Label(formattedMemory(line.bytes), Font::semibold(12).tabular(), Label::rigid),
                stretched(new Label(u"· "_s + line.note, Font::regular(11.5, DS::gray), Label::wrapping))})
            .aligned(Qt::AlignBaseline);
    return hStack(8, {leadingIcon(line.icon, DS::gray, style), stretched(texts)}).aligned(Qt::AlignTop).widget();
}

QWidget *warningBox(Label *text)
{
    QWidget *icon = leadingIcon(u"exclamationmark.triangle.fill"_s, DS::redDeep, text->textStyle());
    return new Surface({.fill = DS::redMissingBg, .radius = 8},
                       hStack(7, {icon, stretched(text)}).aligned(Qt::AlignTop).padded(10));
}

} // namespace

DiskReviewSheet::DiskReviewSheet(AppState &state, const Action &onCancel, Action onTrash)
    : Overlay({.width = 480, .cancelsOnBackdropClick = false}),
      m_state(state),
      m_warningText(new Label(Font::regular(11.5, DS::redDeep), Label::wrapping)),
      m_warning(warningBox(m_warningText)),
      m_cancel(new DSButton(u"Cancel"_s, [this] { cancel(); })),
      m_trash(new DangerButton(state, {}, std::move(onTrash)))
{
    // Half there, while all that is picked is in use.
    ButtonLook look = m_trash->look();
    look.disabledOpacity = 0.5;
    m_trash->setLook(look);
    auto *note = new Label(u"Everything goes to the Trash. Put anything back from there if you change your mind. "
                           u"Nothing is deleted, and you get the space back when you empty the Trash."_s,
                           Font::regular(11.5, DS::gray), Label::wrapping);
    setContent(vStack(14,
                      {new Label(u"Review before trashing"_s, Font::bold(15)), m_list, m_warning, note,
                       hStack(8, {spacer(), m_cancel, m_trash})})
                   .padded(20));
    setOnCancel([&state, onCancel] {
        if (!state.isTrashingDisk())
            onCancel();
    });
}

void DiskReviewSheet::display(const TrashPlan &plan)
{
    if (const QList<TrashPlan::Line> lines = plan.lines(); std::exchange(m_lines, lines) != lines) {
        m_list.clear();
        for (const TrashPlan::Line &line : lines)
            m_list.add(reviewLine(line));
    }
    m_warningText->setText(plan.inUseWarning());
    m_warning->setVisible(plan.inUseCount > 0);
    m_cancel->setEnabled(!m_state.isTrashingDisk());
    m_trash->setTitle(plan.trashButtonTitle());
    m_trash->setBusy(m_state.isTrashingDisk(), u"Moving to Trash…"_s);
    m_trash->setEnabled(plan.trashableCount() > 0);
}
