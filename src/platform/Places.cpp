#include "platform/Places.h"

#include "base/Files.h"
#include "base/Literals.h"
#include "base/Paths.h"

QString supportFolderIn(const QString &parent)
{
    const QString chosen = qEnvironmentVariable("TESSARUNE_SUPPORT_DIR");
    return chosen.isEmpty() ? placeIn(parent, u"/Tessarune") : standardizedPath(chosen);
}

QString homeFolder()
{
    const QString home = qEnvironmentVariable("HOME");
    // Services and the nobody user run with a HOME such as "/nonexistent" or "/": a folder made there would be no
    // home folder's, and one at the root everybody's.
    if (!home.startsWith(u'/') || !folderExists(home) || normalizedPath(home) == u"/")
        return {};
    return standardizedPath(home);
}

QString placeIn(const QString &folder, QStringView name)
{
    return folder.isEmpty() ? QString() : folder + name.toString();
}
