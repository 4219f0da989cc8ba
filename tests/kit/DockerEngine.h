#pragma once

#include "kit/Sandbox.h"

#include <QProcess>

/// A real Docker engine for one test, on the socket that the test's DOCKER_HOST names. Its containers end with it.
class DockerEngine
{
public:
    /// A container to start. It runs BusyBox, has no network, and stops at once when told to.
    struct Container {
        QString name;
        /// With a project it carries the Compose labels, and its name is its service.
        QString composeProject;
        QString workingDirectory;
        /// Host folders, at /mount0, /mount1… inside.
        QStringList mounts;
        /// Its own working folder, inside.
        QString workdir;
        QString shellCommand = u"exec sleep 3600"_s;
    };

    /// The one image that the engine has.
    static constexpr QStringView image = u"busybox-for-tests";

    DockerEngine();
    ~DockerEngine();

    /// Why no container can run here, or empty.
    const QString &problem() const { return m_problem; }

    /// Runs the client, expects it to succeed, and gives its trimmed output.
    QString docker(const QStringList &arguments) const;
    /// Starts a container and gives its full id.
    QString run(const Container &container) const;
    /// "running", "paused", "exited"…
    QString state(const QString &container) const;

private:
    QString start();

    QProcess m_daemon;
    QString m_problem;
};

/// Opens a test that needs the engine.
#define REQUIRE_DOCKER(engine)                                                                                         \
    if (!(engine).problem().isEmpty())                                                                                 \
    GTEST_SKIP() << "No Docker engine can run here: " << (engine).problem()
