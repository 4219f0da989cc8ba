#include "ui/common/LoadingScreen.h"

#include "base/Literals.h"
#include "ui/common/Label.h"
#include "ui/common/Spinner.h"
#include "ui/common/Surface.h"

#include <cmath>

namespace {

constexpr QColor placeholder = DS::white(0.12);

QWidget *bar(int width, int height)
{
    return new SkeletonBar(width, height);
}

QWidget *summaryStrip()
{
    const Stack columns = hStack(0);
    for (int column = 0; column < 4; ++column) {
        if (column > 0)
            columns.add(verticalDivider());
        columns.add(stretched(vStack(8, {bar(58, 9), bar(column == 1 ? 96 : 64, 22), bar(110, 6)}).padded(20, 16)));
    }
    return fixedHeight(104, rCard(columns));
}

Stack projectGroup(int rowCount)
{
    const Stack rows = vStack(0);
    for (int row = 0; row < rowCount; ++row) {
        if (row > 0)
            rows.add(divider());
        rows.add(fixedHeight(46,
                             hStack(14,
                                    {centeredIn(28, 8, swatch(8, placeholder)), bar(row == 1 ? 96 : 180, 11),
                                     bar(56, 8), spacer(), bar(88, 4), bar(34, 9), bar(52, 9)})
                                 .padded(12, 0, 60, 0)));
    }
    return vStack(6, {hStack(8, {bar(12, 10), bar(92, 10), bar(120, 8)}).padded(6, 0), rCard(rows)});
}

} // namespace

SkeletonBar::SkeletonBar(std::optional<int> width, int height) : m_pulse(this, 1800ms)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(height);
    if (width)
        setFixedWidth(*width);
}

void SkeletonBar::paintEvent(QPaintEvent *)
{
    Painter painter(this);
    fillRounded(painter, rect(), capsule, DS::faded(placeholder, std::lerp(0.45, 1, m_pulse.swing())));
}

LoadingScreen::LoadingScreen(const QString &message) : m_message(new Label(message, Font::medium(12, DS::gray)))
{
    const Stack status = hStack(8, {new Spinner, m_message}).aligned(Qt::AlignHCenter).padded(0, 6, 0, 28);
    pageColumn(vStack(22, {summaryStrip(), projectGroup(3), projectGroup(2), status})).into(this);
}

void LoadingScreen::setMessage(const QString &message)
{
    m_message->setText(message);
}
