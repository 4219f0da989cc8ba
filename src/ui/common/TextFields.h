#pragma once

#include "ui/common/TextStyle.h"

#include <QLineEdit>
#include <QPlainTextEdit>

#include <functional>

class TextField : public QLineEdit
{
    Q_OBJECT

public:
    enum class Frame { rounded, none };

    explicit TextField(const QString &placeholder, const TextStyle &style = Font::regular(12),
                       Frame frame = Frame::rounded);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Frame m_frame;
};

/// A field with a magnifier, and a button that clears it, as Escape does.
class SearchField : public TextField
{
    Q_OBJECT

public:
    /// `onChange` is also called for `setText`.
    SearchField(const QString &placeholder, const std::function<void(const QString &)> &onChange);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

/// Plain text on several lines. Tab leaves it.
class TextEditor : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit TextEditor(const QString &name, const TextStyle &style = Font::regular(12).mono());

protected:
    bool event(QEvent *event) override;
};
