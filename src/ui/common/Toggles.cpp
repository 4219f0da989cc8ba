#include "ui/common/Toggles.h"

#include "base/Literals.h"
#include "ui/common/Painting.h"
#include "ui/common/Symbols.h"

namespace {

constexpr qreal checkboxRounding = 0.3;

} // namespace

StudioCheckbox::StudioCheckbox(Action action, int size)
    : Control(action, {.cornerRadius = checkboxRounding * size}), m_fill(this, 120ms)
{
    setFixedSize(size, size);
    setCheckable(true);
    if (!action) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }
}

void StudioCheckbox::setCheckState(Qt::CheckState state)
{
    if (state == m_state)
        return;
    m_state = state;
    setChecked(state == Qt::Checked);
    m_fill.animateTo(state == Qt::Unchecked ? 0 : 1);
    update();
}

void StudioCheckbox::paint(QPainter &painter)
{
    const qreal radius = checkboxRounding * width();
    fillRounded(painter, rect(), radius, DS::mixed(DS::white(0.04), DS::white(0.96), m_fill.value()));
    strokeRounded(painter, rect(), radius, DS::white(0.25 * (1 - m_fill.value())));
    if (m_state != Qt::Unchecked)
        drawSymbol(painter, rect(), isChecked() ? u"checkmark"_s : u"minus"_s,
                   {0.56 * width(), QFont::Bold, DS::black()});
}

Switch::Switch(const QString &name, std::function<void(bool)> onToggle)
    : Control([this, onToggle = std::move(onToggle)] { onToggle(isChecked()); },
              {.cornerRadius = capsule, .shrinksWhenPressed = false}),
      m_position(this, 160ms)
{
    setAccessibleName(name);
    setCheckable(true);
    setFixedSize(32, 18);
    connect(this, &QAbstractButton::toggled, this, [this](bool isOn) { m_position.animateTo(isOn ? 1 : 0); });
}

void Switch::paint(QPainter &painter)
{
    const qreal position = m_position.value();
    fillRounded(painter, rect(), capsule, DS::mixed(DS::white(0.16 + 0.04 * hover()), DS::green, position));
    const QRectF knob(2 + position * (width() - height()), 2, height() - 4, height() - 4);
    fillRounded(painter, knob.translated(0, 0.75), capsule, DS::black(0.2));
    fillRounded(painter, knob, capsule, DS::white());
}
