#include "platform/linux/InstalledApplications.h"

#include "base/Files.h"
#include "base/Literals.h"
#include "base/Paths.h"
#include "platform/AgentTools.h"
#include "platform/linux/DesktopEntry.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>

namespace {

/// Programs that an entry may name only to start something else.
const QStringList launchers{"sh", "bash", "dash", "zsh", "flatpak", "snap", "pkexec", "sudo", "xdg-open", "gio"};
const QStringList sharedFolders{"/",    "/usr",  "/usr/local", "/usr/sbin",  "/usr/games",
                                "/opt", "/snap", "/usr/lib",   "/usr/share", "/usr/libexec"};
const QStringList partFolders{"/usr/lib", "/usr/lib64", "/usr/libexec", "/usr/share", "/opt", "/snap", "/app"};

struct Application {
    QString name;
    QString program;
};

std::optional<Application> applicationIn(const QString &entryPath)
{
    const auto values = parseDesktopEntry(readFile(entryPath).value_or(QByteArray()));
    const QStringList words = QProcess::splitCommand(values.value(u"Exec"_s));
    const auto command = std::ranges::find_if(
        words, [](const QString &word) { return lastPathComponent(word) != u"env" && !word.contains(u'='); });
    if (command == words.end() || values.value(u"Terminal"_s) == u"true")
        return std::nullopt;

    const QString program = normalizedPath(QStandardPaths::findExecutable(*command));
    const QString programName = lastPathComponent(program);
    if (program.isEmpty() || launchers.contains(programName) || isInterpreter(programName))
        return std::nullopt;
    return Application{values.value(u"Name"_s, programName), program};
}

/// The folder that a program was installed with, unless others install there too, as in /usr or ~/.cargo.
std::optional<QString> installationFolder(const QString &program, const QString &home)
{
    QString folder = parentPath(program);
    if (lastPathComponent(folder) == u"bin")
        folder = parentPath(folder);
    if (sharedFolders.contains(folder) || isAtOrUnder(home, folder) || parentPath(folder) == home
        || isAtOrUnder(folder, u"/usr/lib/jvm"))
        return std::nullopt;
    return folder;
}

} // namespace

InstalledApplications::InstalledApplications(const QString &home)
{
    for (const QDir folder : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
        // The shortest file name comes first: "code.desktop" names the application, "code-url-handler.desktop" not.
        QStringList entries = folder.entryList({u"*.desktop"_s}, QDir::Files);
        std::ranges::stable_sort(entries, {}, &QString::size);
        for (const QString &entry : std::as_const(entries)) {
            const auto application = applicationIn(folder.filePath(entry));
            if (!application || m_names.contains(application->program))
                continue;
            m_names.insert(application->program, application->name);
            if (const auto own = installationFolder(application->program, home); own && !m_names.contains(*own))
                m_names.insert(*own, application->name);
        }
    }
}

QString InstalledApplications::owning(const QString &executablePath) const
{
    for (QString path = executablePath; path.size() > 1; path = parentPath(path)) {
        if (const auto found = m_names.constFind(path); found != m_names.constEnd())
            return *found;
    }
    return {};
}

bool isInstalledPart(const QString &executablePath)
{
    if (isInterpreter(lastPathComponent(executablePath)) || executablePath.contains(u"/node_modules/"))
        return false;
    // An AppImage runs from a mount of its own.
    return executablePath.contains(u"/.mount_")
        || std::ranges::any_of(partFolders, [&](const QString &folder) { return isAtOrUnder(executablePath, folder); });
}
