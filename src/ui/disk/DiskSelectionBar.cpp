#include "ui/disk/DiskSelectionBar.h"

#include "base/Literals.h"
#include "model/Formatters.h"
#include "ui/common/Buttons.h"
#include "ui/common/Label.h"
#include "ui/common/StoreView.h"
#include "ui/common/Underlay.h"
#include "ui/disk/DiskSelection.h"

#include <QEvent>

namespace {

constexpr int barHeight = 52;
constexpr int sideMargin = 24;
constexpr int bottomMargin = 18;
constexpr int cornerRadius = 12;
/// Opaque: with no blur behind it, the rows would show through.
constexpr QColor barFill{42, 42, 49};

} // namespace

DiskSelectionBar::DiskSelectionBar(QWidget *page, AppState &state, Action onDeselect, Action onReview)
    : Surface({.fill = barFill, .radius = cornerRadius, .stroke = DS::white(0.12), .topHighlight = DS::white(0.08)}),
      m_size(new Label(Font::semibold(14, DS::textPrimary).tabular(), Label::rigid)),
      m_summary(new Label(Font::regular(12.5))),
      m_presence(page, 350ms)
{
    setParent(page);
    hide();
    hStack(16,
           {hStack(8, {m_size, m_summary}).aligned(Qt::AlignBaseline), spacer(),
            mutationDisabled(state, new GhostButton(u"Deselect"_s, std::move(onDeselect))),
            mutationDisabled(state, new BlueGradientButton(u"Move to Trash…"_s, std::move(onReview)))})
        .padded(18, 0, 8, 0)
        .into(this);
    QWidget *shadow = addShadow(this, cornerRadius, 0.5, 20, 16);
    m_presence.onChange = [this, shadow](qreal presence) {
        // Left alone, Qt would hand the focus to whichever control comes next.
        if (presence <= 0 && isAncestorOf(window()->focusWidget()))
            parentWidget()->setFocus();
        place();
        setOpacity(this, presence);
        setOpacity(shadow, presence);
        setVisible(presence > 0);
    };
    page->installEventFilter(this);
}

void DiskSelectionBar::display(const TrashPlan &plan)
{
    const bool isShown = plan.totalCount > 0;
    m_presence.animateTo(isShown ? 1 : 0);
    // It leaves with its last figures.
    if (!isShown)
        return;
    m_size->setText(formattedMemory(plan.totalBytes));
    m_summary->setText(plan.summary());
    m_summary->setColor(plan.inUseCount > 0 ? DS::rAmberText : DS::white(0.55));
}

bool DiskSelectionBar::eventFilter(QObject *, QEvent *event)
{
    if (event->type() == QEvent::Resize)
        place();
    return false;
}

void DiskSelectionBar::place()
{
    const QSize page = parentWidget()->size();
    const int top = page.height() - qRound((barHeight + bottomMargin) * m_presence.value());
    setGeometry(sideMargin, top, page.width() - 2 * sideMargin, barHeight);
}
