#include "ui/common/SegmentedControl.h"

#include "base/Literals.h"
#include "ui/common/Control.h"
#include "ui/common/Painting.h"
#include "ui/common/PlainText.h"
#include "ui/common/TextStyle.h"

namespace {

constexpr int chipPadding = 11;
constexpr int chipHeight = 26;
constexpr int countGap = 5;

} // namespace

class SegmentChip : public Control
{
public:
    explicit SegmentChip(Action action)
        : Control(std::move(action), {.cornerRadius = capsule, .pressSprings = true}), m_on(this, 150ms)
    {
        setCheckable(true);
    }

    void setContent(const QString &label, const QString &count, bool isOn)
    {
        setChecked(isOn);
        m_on.animateTo(isOn ? 1 : 0);
        if (label == m_label && count == accessibleDescription())
            return;
        m_label = label;
        setText(menuText(label));
        setAccessibleDescription(count);
        const int countWidth = count.isEmpty() ? 0 : countGap + textWidth(count, countStyle());
        setFixedSize(2 * chipPadding + textWidth(label, labelStyle()) + countWidth, chipHeight);
        update();
    }

protected:
    void nextCheckState() override {}

    void paint(QPainter &painter) override
    {
        fillRounded(painter, rect(), capsule,
                    whenOn(DS::mixed(DS::white(0.06), DS::white(0.1), hover()), DS::white(0.96)));
        const QRect inner = rect().adjusted(chipPadding, 0, -chipPadding, 0);
        drawText(painter, inner, m_label, labelStyle());
        drawText(painter, inner, accessibleDescription(), countStyle(), Qt::AlignRight);
    }

private:
    QColor whenOn(const QColor &off, const QColor &on) const { return DS::mixed(off, on, m_on.value()); }
    TextStyle countStyle() const { return Font::medium(11, whenOn(DS::white(0.4), DS::black(0.45))).tabular(); }

    TextStyle labelStyle() const
    {
        return Font::medium(12, whenOn(DS::mixed(DS::white(0.75), DS::ink, hover()), DS::black()));
    }

    QString m_label;
    Animated m_on;
};

ChipRow::ChipRow(std::function<void(qsizetype)> onClick) : m_onClick(std::move(onClick)), m_row(hStack(6))
{
    m_row.into(this);
}

void ChipRow::setChips(const QList<Chip> &chips)
{
    while (m_chips.size() < chips.size()) {
        m_chips << new SegmentChip([this, position = m_chips.size()] { m_onClick(position); });
        m_row.add(m_chips.last());
    }
    for (qsizetype position = 0; position < m_chips.size(); ++position) {
        const Chip chip = chips.value(position);
        m_chips[position]->setContent(chip.label, chip.count ? QString::number(*chip.count) : QString(), chip.isOn);
        m_chips[position]->setVisible(position < chips.size());
    }
}
