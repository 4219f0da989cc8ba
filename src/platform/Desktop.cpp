#include "platform/Desktop.h"

#include <QClipboard>
#include <QGuiApplication>

void Desktop::copyText(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}

QString Desktop::argumentFor(const QUrl &url)
{
    return url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded);
}
