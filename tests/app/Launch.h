#pragma once

#include "base/Literals.h"
#include "kit/Wait.h"

#include <QProcess>

#include <gtest/gtest.h>

/// The real executable.
class Launch : public QProcess
{
public:
    explicit Launch(const QString &platform = u"offscreen"_s, const QStringList &arguments = {})
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"QT_QPA_PLATFORM"_s, platform);
        setProcessEnvironment(environment);
        setProcessChannelMode(ForwardedErrorChannel);
        start(QString::fromUtf8(TESSARUNE), arguments);
        EXPECT_TRUE(waitForStarted(-1));
    }

    ~Launch() override
    {
        kill();
        waitForFinished();
    }

    [[nodiscard]] bool endsCleanly()
    {
        return waitUntil([this] { return state() == NotRunning; }) && exitStatus() == NormalExit && exitCode() == 0;
    }
};

/// What it printed, whether or not it succeeded.
inline QString xdotool(const QString &arguments)
{
    QProcess process;
    process.start(u"xdotool"_s, arguments.split(u' '));
    process.waitForFinished();
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

inline bool mainWindowIsActive()
{
    return xdotool(u"getactivewindow getwindowname"_s) == u"Velk Zeduv";
}
