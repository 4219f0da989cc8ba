#include "kit/Sandbox.h"
#include "ui/common/Theme.h"

#include <QApplication>

#include <cstdio>

namespace {

/// The offscreen platform remarks on every window that it cannot raise or shape.
void printUnlessNoise(QtMsgType, const QMessageLogContext &, const QString &message)
{
    if (!message.startsWith(u"This plugin does not support"))
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

int main(int argc, char **argv)
{
    const Sandbox sandbox(argc, argv);
    const QApplication application(argc, argv);
    qInstallMessageHandler(printUnlessNoise);
    applyTheme();
    return RUN_ALL_TESTS();
}
