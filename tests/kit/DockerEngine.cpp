#include "kit/DockerEngine.h"

#include "base/Files.h"
#include "kit/TestFiles.h"
#include "kit/Wait.h"
#include "platform/Host.h"

#include <QDir>

#include <unistd.h>

namespace {

constexpr auto patience = 120s;

Result<QString> runClient(const QStringList &arguments)
{
    const auto result = linuxHost().programs.run(Tool::docker, arguments, patience);
    if (!result)
        return Failure{result.error().message};
    if (result->exitCode != 0)
        return Failure{QString::fromUtf8(result->standardError)};
    return QString::fromUtf8(result->standardOutput).trimmed();
}

Result<QString> importImage(const QString &folder, const QString &busybox)
{
    const QString programs = folder + u"/image/bin/"_s;
    QDir().mkpath(programs);
    QFile::copy(busybox, programs + u"busybox"_s);
    for (const QString &name : {u"sh"_s, u"sleep"_s})
        QFile::link(u"busybox"_s, programs + name);
    const QString archive = folder + u"/image.tar"_s;
    if (!Shell::outputOf(
            Shell::run(u"/bin/tar"_s, {u"-C"_s, folder + u"/image"_s, u"-cf"_s, archive, u"."_s}, patience)))
        return Failure{u"the image could not be packed"_s};
    return runClient({u"import"_s, archive, DockerEngine::image.toString()});
}

QStringList runArguments(const QStringList &options, const QString &shellCommand)
{
    return QStringList{u"run"_s, u"--init"_s, u"--network=none"_s} + options
        + QStringList{DockerEngine::image.toString(), u"/bin/sh"_s, u"-c"_s, shellCommand};
}

} // namespace

DockerEngine::DockerEngine()
{
    m_problem = start();
}

DockerEngine::~DockerEngine()
{
    if (m_daemon.state() == QProcess::NotRunning)
        return;
    // Control groups belong to the whole machine, and only the engine takes a container's away again.
    if (const auto ids = runClient({u"ps"_s, u"--all"_s, u"--quiet"_s}); ids && !ids->isEmpty())
        docker(QStringList{u"rm"_s, u"--force"_s} + ids->split(u'\n'));
    m_daemon.terminate();
    m_daemon.waitForFinished();
}

QString DockerEngine::start()
{
    const auto daemon = Shell::firstExecutable({u"/usr/sbin/dockerd"_s, u"/usr/bin/dockerd"_s});
    const auto busybox = Shell::firstExecutable({u"/usr/bin/busybox"_s, u"/bin/busybox"_s});
    if (!daemon || !busybox)
        return u"dockerd or busybox is not installed"_s;
    if (geteuid() != 0 || !Sandbox::hasOwnProcesses())
        return u"it needs root and a PID namespace"_s;

    // Short, because the engine makes sockets below it and their paths may have only 104 bytes.
    const QString folder = Sandbox::root() + u"/d"_s;
    const QString log = folder + u"/log"_s;
    const QString configuration = writeFile(folder + u"/daemon.json"_s, "{}");
    m_daemon.setProcessChannelMode(QProcess::MergedChannels);
    m_daemon.setStandardOutputFile(log);
    m_daemon.start(*daemon,
                   {u"--config-file="_s + configuration, u"--data-root="_s + folder + u"/data"_s,
                    u"--exec-root="_s + folder, u"--pidfile="_s + folder + u"/pid"_s,
                    u"--host="_s + qEnvironmentVariable("DOCKER_HOST"), u"--storage-driver=vfs"_s,
                    u"--iptables=false"_s, u"--ip-masq=false"_s, u"--ip-forward=false"_s, u"--bridge=none"_s});
    const auto logged = [&] { return readFile(log).value_or(QByteArray()); };
    const auto isListening = [&] { return logged().contains("API listen on"); };
    const auto hasSettled = [&] { return isListening() || m_daemon.state() == QProcess::NotRunning; };
    if (!waitUntil(hasSettled, patience) || !isListening())
        return u"dockerd did not start: "_s + QString::fromUtf8(logged().trimmed().split('\n').last());

    if (const auto imported = importImage(folder, *busybox); !imported)
        return imported.error();
    const auto trial = runClient(runArguments({u"--rm"_s}, u":"_s));
    return trial ? QString() : trial.error();
}

QString DockerEngine::docker(const QStringList &arguments) const
{
    const auto output = runClient(arguments);
    EXPECT_TRUE(output) << "docker " << arguments.join(u' ') << ": " << output.error();
    return output ? *output : QString();
}

QString DockerEngine::run(const Container &container) const
{
    QStringList options{u"--detach"_s, u"--name="_s + container.name};
    if (!container.composeProject.isEmpty()) {
        const QString label = u"--label=com.docker.compose."_s;
        options << label + u"project="_s + container.composeProject << label + u"service="_s + container.name
                << label + u"project.working_dir="_s + container.workingDirectory;
    }
    for (qsizetype index = 0; index < container.mounts.size(); ++index)
        options << u"--volume=%1:/mount%2"_s.arg(container.mounts[index], QString::number(index));
    if (!container.workdir.isEmpty())
        options << u"--workdir="_s + container.workdir;
    return docker(runArguments(options, container.shellCommand));
}

QString DockerEngine::state(const QString &container) const
{
    return docker({u"inspect"_s, u"--format={{.State.Status}}"_s, container});
}
