// The real application, for the test of its self-update. Unlike the one that is shipped, it takes its feed and key from
// TEST_FEED and TEST_KEY, and its version from the last line of its own file, so that one link serves as any version.
// Started with "mcp", as an update checks the new copy, it answers "initialize" with that version and ends.
// The file that TEST_SCREEN names always tells what its windows show: "x y text" for the middle of each label and
// button. The version that TEST_FAILS_AS names exits as its main window is being shown.

#include "app/DesktopStart.h"
#include "base/Files.h"
#include "base/Literals.h"
#include "platform/Host.h"
#include "store/StoreOptions.h"
#include "ui/common/Label.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

namespace {

QString lastLineOf(const QString &path)
{
    constexpr qint64 longestVersion = 32;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(file.size() - longestVersion))
        return {};
    return QString::fromUtf8(file.readAll().split('\n').last());
}

QString textOf(const QWidget *widget)
{
    if (const auto *label = qobject_cast<const Label *>(widget))
        return label->text();
    const auto *button = qobject_cast<const QAbstractButton *>(widget);
    return button ? button->text() : QString();
}

/// Ends the program as the main window is about to show, as a fault in building it would.
class FailingWindow : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->inherits("DashboardView"))
            std::_Exit(EXIT_FAILURE);
        return false;
    }
};

void describeScreen()
{
    QString lines;
    for (const QWidget *widget : QApplication::allWidgets()) {
        if (!widget->isVisible() || textOf(widget).isEmpty())
            continue;
        const QPoint middle = widget->mapToGlobal(widget->rect().center());
        lines += u"%1 %2 %3\n"_s.arg(QString::number(middle.x()), QString::number(middle.y()), textOf(widget));
    }
    if (const Result<> written = writeFileAtomically(qEnvironmentVariable("TEST_SCREEN"), lines.toUtf8()); !written)
        qFatal("%s", qPrintable(written.error()));
}

int introduceItself(const QString &program)
{
    std::string request;
    std::getline(std::cin, request);
    const QJsonObject answer{
        {u"jsonrpc"_s, u"2.0"_s},
        {u"id"_s, QJsonDocument::fromJson(QByteArray::fromStdString(request)).object()[u"id"]},
        {u"result"_s,
         QJsonObject{{u"serverInfo"_s, QJsonObject{{u"name"_s, u"tessarune"_s}, {u"version"_s, lastLineOf(program)}}}}},
    };
    std::cout << QJsonDocument(answer).toJson(QJsonDocument::Compact).toStdString() << std::endl;
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && std::string_view(argv[1]) == "mcp")
        return introduceItself(QFile::decodeName(argv[0]));
    return runDesktop(argv[0], [](Host &host, StoreOptions &options) {
        // The machine's own containers are not ours to see.
        host.programs.candidates[Tool::docker] = {};
        UpdateSource &source = options.updateSource;
        source.feedAddress = QUrl(qEnvironmentVariable("TEST_FEED"));
        source.publicKey = QByteArray::fromBase64(qgetenv("TEST_KEY"));
        source.version = lastLineOf(source.executable);
        if (source.version == qEnvironmentVariable("TEST_FAILS_AS"))
            qApp->installEventFilter(new FailingWindow(qApp));

        auto *timer = new QTimer(qApp);
        timer->callOnTimeout(describeScreen);
        timer->start(100ms);
    });
}
