#include "ui/common/Unspoken.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace {

constexpr const char *unspokenProperty = "tessarune-unspoken";

/// Invisible to a reader, and with no children for it to walk into.
class UnspokenWidget : public QAccessibleWidget
{
public:
    using QAccessibleWidget::QAccessibleWidget;

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.invisible = true;
        return state;
    }
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
};

QAccessibleInterface *unspokenInterface(const QString &, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    return widget && isHiddenFromAccessibility(widget) ? new UnspokenWidget(widget) : nullptr;
}

} // namespace

void hideFromAccessibility(QWidget *widget)
{
    // Asked before the built-in interfaces, and only for what carries the mark.
    static const bool isInstalled = (QAccessible::installFactory(unspokenInterface), true);
    Q_UNUSED(isInstalled);
    widget->setProperty(unspokenProperty, true);
}

bool isHiddenFromAccessibility(const QWidget *widget)
{
    return widget->property(unspokenProperty).toBool();
}
