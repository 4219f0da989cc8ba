#include "ui/common/TextFields.h"

#include "base/Literals.h"
#include "ui/common/Buttons.h"
#include "ui/common/Layout.h"
#include "ui/common/Symbols.h"

#include <QKeyEvent>

namespace {

constexpr int magnifierWidth = 26;

void applyStyle(QWidget *field, const TextStyle &style)
{
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, DS::clear);
    palette.setColor(QPalette::Active, QPalette::Text, style.color);
    field->setPalette(palette);
    field->setFont(style.font());
}

void paintFrame(QWidget *field, qreal radius)
{
    Painter painter(field);
    fillRounded(painter, field->rect(), radius, DS::chrome);
    strokeRounded(painter, field->rect(), radius, field->hasFocus() ? DS::faded(DS::accent, 0.8) : DS::line);
}

} // namespace

TextField::TextField(const QString &placeholder, const TextStyle &style, Frame frame) : m_frame(frame)
{
    applyStyle(this, style);
    setPlaceholderText(placeholder);
    setAccessibleName(placeholder);
    setFrame(false);
    if (frame == Frame::rounded)
        setTextMargins(6, 0, 6, 0);
}

void TextField::paintEvent(QPaintEvent *event)
{
    if (m_frame == Frame::rounded)
        paintFrame(this, 7);
    QLineEdit::paintEvent(event);
}

SearchField::SearchField(const QString &placeholder, const std::function<void(const QString &)> &onChange)
    : TextField(placeholder)
{
    Button *clearButton = symbolButton(u"xmark"_s, Font::bold(8, DS::gray), u"Clear search"_s, [this] { clear(); });
    clearButton->setFixedSize(22, 22);
    clearButton->setFocusPolicy(Qt::NoFocus);
    clearButton->setCursor(Qt::ArrowCursor);
    hStack(0, {clearButton}).aligned(Qt::AlignRight).padded(2, 0).into(this);
    clearButton->hide();
    setTextMargins(magnifierWidth - 2, 0, 22, 0);
    setFixedHeight(26);
    connect(this, &QLineEdit::textChanged, this, [clearButton, onChange](const QString &text) {
        clearButton->setVisible(!text.isEmpty());
        onChange(text);
    });
}

void SearchField::paintEvent(QPaintEvent *event)
{
    TextField::paintEvent(event);
    Painter painter(this);
    drawSymbol(painter, QRect(2, 0, magnifierWidth, height()), u"magnifyingglass"_s, Font::medium(10.5, DS::gray));
}

void SearchField::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && !text().isEmpty())
        clear();
    else
        TextField::keyPressEvent(event);
}

TextEditor::TextEditor(const QString &name, const TextStyle &style)
{
    applyStyle(this, style);
    setAccessibleName(name);
    setFrameShape(NoFrame);
    setTabChangesFocus(true);
    setViewportMargins(5, 5, 5, 5);
    viewport()->setAutoFillBackground(false);
}

bool TextEditor::event(QEvent *event)
{
    // The paint handler of a scroll area is its viewport's. This is the frame around it.
    if (event->type() == QEvent::Paint)
        paintFrame(this, 8);
    else if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        update();
    return QPlainTextEdit::event(event);
}
