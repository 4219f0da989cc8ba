#include "kit/ui/Widgets.h"

#include "base/Lists.h"
#include "base/Literals.h"
#include "kit/Wait.h"
#include "ui/common/Label.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QToolTip>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

QString withoutMnemonics(QString text)
{
    return text.replace(u"&&"_s, u"&"_s);
}

QString textOf(const QWidget *widget)
{
    if (const auto *label = qobject_cast<const Label *>(widget))
        return label->text();
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        return withoutMnemonics(button->text());
    if (const auto *field = qobject_cast<const QLineEdit *>(widget))
        return field->text();
    const auto *editor = qobject_cast<const QPlainTextEdit *>(widget);
    return editor ? editor->toPlainText() : QString();
}

QWidgetList visibleWidgets(QWidget *root)
{
    const QPointer<QWidget> guarded = root;
    settleEvents();
    return guarded ? filtered(QWidgetList{root} + root->findChildren<QWidget *>(), &QWidget::isVisible) : QWidgetList();
}

/// Scrolls the widget into view, and gives its middle in its window.
QPoint aimAt(QWidget *widget)
{
    settleEvents();
    for (QWidget *outer = widget; !outer->isWindow(); outer = outer->parentWidget()) {
        if (auto *area = qobject_cast<QScrollArea *>(outer->parentWidget()))
            area->ensureWidgetVisible(widget, 0, 0);
    }
    return widget->mapTo(widget->window(), widget->rect().center());
}

QWindow *keyWindow()
{
    settleEvents();
    const QWidget *popup = QApplication::activePopupWidget();
    return popup ? popup->windowHandle() : QGuiApplication::focusWindow();
}

} // namespace

void showWindow(QWidget &window, QSize size)
{
    window.resize(size);
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window, 60'000));
    settleEvents();
}

void settleEvents()
{
    // A change of size climbs one widget a round.
    constexpr int rounds = 12;
    for (int round = 0; round < rounds; ++round)
        QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QStringList visibleTexts(QWidget *root)
{
    QStringList texts;
    for (const QWidget *widget : visibleWidgets(root)) {
        texts << textOf(widget);
        if (qobject_cast<const QMenu *>(widget))
            texts << mapped(widget->actions(), [](const QAction *action) { return withoutMnemonics(action->text()); });
    }
    texts.removeAll(QString());
    return texts;
}

bool showsText(QWidget *root, const QString &part)
{
    return !visibleTexts(root).filter(part).isEmpty();
}

QWidgetList findWidgets(QWidget *root, const QString &text)
{
    QWidgetList found = filtered(visibleWidgets(root), [&](const QWidget *widget) {
        return textOf(widget) == text || widget->accessibleName() == text;
    });
    // What a popup shows comes before what it covers.
    std::ranges::stable_sort(found, {}, [](const QWidget *widget) {
        return std::pair(widget->window() != QApplication::activePopupWidget(), widget->mapToGlobal(QPoint()).y());
    });
    return found;
}

QWidget *findWidget(QWidget *root, const QString &text)
{
    return findWidgets(root, text).value(0);
}

QAbstractButton *findButton(QWidget *root, const QString &text)
{
    for (QWidgetList found = findWidgets(root, text); !found.isEmpty(); found.removeAll(nullptr)) {
        for (QWidget *&widget : found) {
            if (auto *button = qobject_cast<QAbstractButton *>(widget))
                return button;
            widget = widget->isWindow() ? nullptr : widget->parentWidget();
        }
    }
    return nullptr;
}

void click(QWidget *widget)
{
    ASSERT_TRUE(widget) << "There is nothing to click.";
    QTest::mouseClick(widget->window()->windowHandle(), Qt::LeftButton, {}, aimAt(widget));
    settleEvents();
}

void click(QWidget *root, const QString &text)
{
    if (const auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
        for (QAction *action : menu->actions()) {
            if (withoutMnemonics(action->text()) != text)
                continue;
            QTest::mouseMove(menu->windowHandle(), menu->actionGeometry(action).center());
            QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, {}, menu->actionGeometry(action).center());
            return settleEvents();
        }
    }
    const QWidgetList found = findWidgets(root, text);
    ASSERT_FALSE(found.isEmpty()) << qPrintable(text)
                                  << " is not among: " << qPrintable(visibleTexts(root).join(u" | "));
    const auto button = std::ranges::find_if(found, [](QWidget *one) { return qobject_cast<QAbstractButton *>(one); });
    click(button == found.end() ? found.first() : *button);
}

void doubleClick(QWidget *widget)
{
    ASSERT_TRUE(widget) << "There is nothing to click.";
    QTest::mouseDClick(widget->window()->windowHandle(), Qt::LeftButton, {}, aimAt(widget));
    settleEvents();
}

void rightClick(QWidget *widget)
{
    ASSERT_TRUE(widget) << "There is nothing to click.";
    const QPoint middle = widget->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, middle, widget->mapToGlobal(middle));
    QCoreApplication::sendEvent(widget, &event);
    settleEvents();
}

void hover(QWidget *widget)
{
    ASSERT_TRUE(widget) << "There is nothing to point at.";
    QTest::mouseMove(widget->window()->windowHandle(), aimAt(widget));
    settleEvents();
}

void press(const QKeySequence &key)
{
    QTest::keyClick(keyWindow(), key[0].key(), key[0].keyboardModifiers());
    settleEvents();
}

void type(const QString &text)
{
    for (const QChar character : text)
        QTest::sendKeyEvent(QTest::Click, keyWindow(), Qt::Key(character.toUpper().unicode()), QString(character), {});
    settleEvents();
}

QString toolTipOf(const QWidget *widget)
{
    return QTextDocumentFragment::fromHtml(widget->toolTip()).toPlainText();
}

namespace {

/// Rests the pointer on the middle of the widget, and gives the box of the tooltip that shows, drawn, or null.
const QLabel *restOn(QWidget *widget)
{
    settleEvents();
    QToolTip::hideText();
    EXPECT_TRUE(waitUntil([] { return !QToolTip::isVisible(); }));
    const QPoint middle = widget->rect().center();
    QWidget *const under = widget->childAt(middle);
    QWidget *const target = under ? under : widget;
    QHelpEvent rest(QEvent::ToolTip, target->mapFrom(widget, middle), widget->mapToGlobal(middle));
    QApplication::sendEvent(target, &rest);
    settleEvents();
    const auto widgets = QApplication::topLevelWidgets();
    const auto box = std::ranges::find(widgets, u"qtooltip_label"_s, &QObject::objectName);
    return QToolTip::isVisible() && box != widgets.end() ? qobject_cast<const QLabel *>(*box) : nullptr;
}

} // namespace

QString shownToolTip(QWidget *widget)
{
    const QString shown = restOn(widget) ? QTextDocumentFragment::fromHtml(QToolTip::text()).toPlainText() : QString();
    QToolTip::hideText();
    return shown;
}

QStringList shownToolTipLines(QWidget *widget)
{
    QStringList lines;
    // The box lays its text out as it draws it.
    const QLabel *const box = restOn(widget);
    const QTextDocument *const document = box ? box->findChild<QTextDocument *>() : nullptr;
    for (QTextBlock block = document ? document->begin() : QTextBlock(); block.isValid(); block = block.next()) {
        const QTextLayout *const layout = block.layout();
        for (int index = 0; index < layout->lineCount(); ++index) {
            const QTextLine line = layout->lineAt(index);
            lines << block.text().mid(line.textStart(), line.textLength()).remove(QChar::LineSeparator);
        }
    }
    QToolTip::hideText();
    return lines;
}

void saveScreenshot(QWidget *widget, const QString &path)
{
    settleEvents();
    EXPECT_TRUE(widget->grab().save(path));
}
