#include "base/Literals.h"
#include "platform/Host.h"
#include "platform/macos/MacDesktop.h"
#include "platform/macos/MacPriorities.h"
#include "platform/macos/MacProcesses.h"
#include "platform/macos/MacSupervision.h"
#include "platform/macos/MacTrash.h"

#include <QDir>

namespace {

Places macPlaces()
{
    const QString library = QDir::homePath() + u"/Library"_s;
    const QString ownLibrary = placeIn(homeFolder(), u"/Library");
    return {
        .home = homeFolder(),
        .temporary = u"/private/tmp"_s,
        .caches = library + u"/Caches"_s,
        .applicationSupport = library + u"/Application Support"_s,
        .data = library,
        .support = supportFolderIn(placeIn(ownLibrary, u"/Application Support")),
        .logs = placeIn(ownLibrary, u"/Logs/Tessarune"),
        .dockerData = library + u"/Containers/com.docker.docker"_s,
        .dockerMachines = library + u"/Containers/com.docker.docker/Data/vms"_s,
        .launchAgents = library + u"/LaunchAgents"_s,
    };
}

Programs macPrograms()
{
    return {{
        {Tool::git, {u"/usr/bin/git"_s}},
        {Tool::docker,
         {u"/usr/local/bin/docker"_s, u"/opt/homebrew/bin/docker"_s,
          u"/Applications/Docker.app/Contents/Resources/bin/docker"_s}},
        {Tool::gh, {u"/opt/homebrew/bin/gh"_s, u"/usr/local/bin/gh"_s, u"/usr/bin/gh"_s}},
        {Tool::ps, {u"/bin/ps"_s}},
        {Tool::lsof, {u"/usr/sbin/lsof"_s}},
        {Tool::launchctl, {u"/bin/launchctl"_s}},
        {Tool::xcrun, {u"/usr/bin/xcrun"_s}},
        {Tool::codesign, {u"/usr/bin/codesign"_s}},
        {Tool::osascript, {u"/usr/bin/osascript"_s}},
        {Tool::open, {u"/usr/bin/open"_s}},
    }};
}

} // namespace

Host macHost(const Programs &programs)
{
    Host host{.places = macPlaces(), .programs = macPrograms()};
    host.programs.candidates.insert(programs.candidates);
    host.processes = macProcesses(host.programs);
    host.priorities = std::make_shared<MacPriorities>(host.programs);
    host.supervision = std::make_shared<MacSupervision>(host.programs, host.processes);
    host.trash = std::make_shared<MacTrash>(host.places.home + u"/.Trash"_s);
    host.desktop = std::make_shared<MacDesktop>(host.places, host.programs);
    return host;
}
