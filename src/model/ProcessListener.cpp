#include "model/ProcessListener.h"

#include "base/Literals.h"
#include "base/Paths.h"

#include <algorithm>

QString ProcessListener::id() const
{
    return QString::number(pid) + u'-' + QString::number(port);
}

QString ProcessListener::portDisplay() const
{
    if (isAgentChat())
        return u"chat"_s;
    return port < 0 ? u"-"_s : u':' + QString::number(port);
}

std::optional<QString> ProcessListener::ownerName() const
{
    if (const auto bundle = applicationBundleName(executablePath))
        return bundle;
    if (executablePath.contains(u"/Library/Application Support/com.raycast.macos/node/runtime/")
        && executablePath.endsWith(u"/bin/node"))
        return u"Raycast"_s;
    return owningApp.isEmpty() ? std::nullopt : std::optional(owningApp);
}

bool ProcessListener::isStray() const
{
    constexpr QStringView systemPrefixes[]{u"/System/", u"/usr/libexec", u"/usr/sbin", u"/sbin", u"/Library/Apple/"};
    const auto startsPath = [this](QStringView prefix) { return executablePath.startsWith(prefix); };
    return std::ranges::none_of(systemPrefixes, startsPath) && !ownerName();
}
