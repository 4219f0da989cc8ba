#include "platform/Places.h"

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
    return home.startsWith(u'/') ? standardizedPath(home) : QString();
}

QString placeIn(const QString &folder, QStringView name)
{
    return folder.isEmpty() ? QString() : folder + name.toString();
}
