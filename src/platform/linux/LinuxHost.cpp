#include "base/Literals.h"
#include "base/Paths.h"
#include "platform/Host.h"
#include "platform/linux/FreedesktopTrash.h"
#include "platform/linux/LinuxDesktop.h"
#include "platform/linux/LinuxPriorities.h"
#include "platform/linux/LinuxProcesses.h"
#include "platform/linux/LinuxSupervision.h"

#include <QDir>

namespace {

/// The XDG rule: a value that is not an absolute path counts as unset.
QString folderFrom(const char *variable, const QString &fallback)
{
    const QString value = qEnvironmentVariable(variable);
    return value.startsWith(u'/') ? standardizedPath(value) : fallback;
}

Places linuxPlaces()
{
    const QString home = QDir::homePath();
    const QString data = folderFrom("XDG_DATA_HOME", home + u"/.local/share"_s);
    // By the XDG rules an absolute XDG_DATA_HOME or XDG_STATE_HOME stands without a home folder; nothing else does.
    const QString ownData = folderFrom("XDG_DATA_HOME", placeIn(homeFolder(), u"/.local/share"));
    const QString ownState = folderFrom("XDG_STATE_HOME", placeIn(homeFolder(), u"/.local/state"));
    return {
        .home = homeFolder(),
        .temporary = folderFrom("TMPDIR", u"/tmp"_s),
        .caches = folderFrom("XDG_CACHE_HOME", home + u"/.cache"_s),
        .applicationSupport = folderFrom("XDG_CONFIG_HOME", home + u"/.config"_s),
        .data = data,
        .support = supportFolderIn(ownData),
        .logs = placeIn(ownState, u"/Tessarune"),
        .dockerData = home + u"/.docker/desktop"_s,
        .dockerMachines = home + u"/.docker/desktop/vms"_s,
    };
}

Programs linuxPrograms()
{
    const auto installed = [](const QString &name) {
        return QStringList{u"/usr/bin/"_s + name, u"/usr/local/bin/"_s + name, u"/snap/bin/"_s + name,
                           u"/home/linuxbrew/.linuxbrew/bin/"_s + name, u"/run/current-system/sw/bin/"_s + name};
    };
    return {{
        {Tool::git, installed(u"git"_s)},
        {Tool::docker, installed(u"docker"_s)},
        {Tool::gh, installed(u"gh"_s)},
        {Tool::open, installed(u"xdg-open"_s)},
        {Tool::pkexec, {u"/usr/bin/pkexec"_s}},
        {Tool::renice, {u"/usr/bin/renice"_s}},
    }};
}

} // namespace

Host linuxHost(const Programs &programs)
{
    Host host{.places = linuxPlaces(), .programs = linuxPrograms()};
    host.programs.candidates.insert(programs.candidates);
    host.processes = linuxProcesses(host.places);
    host.priorities = std::make_shared<LinuxPriorities>(host.programs, host.processes);
    host.supervision = std::make_shared<LinuxSupervision>(host.places.home, host.processes);
    host.trash = std::make_shared<FreedesktopTrash>(host.places.data + u"/Trash"_s);
    host.desktop = std::make_shared<LinuxDesktop>(host.places, host.programs);
    return host;
}
