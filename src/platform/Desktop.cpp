#include "platform/Desktop.h"

#include <QClipboard>
#include <QGuiApplication>

void Desktop::copyText(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}
