#include "platform/Places.h"

#include "base/Literals.h"
#include "base/Paths.h"

QString supportFolderIn(const QString &parent)
{
    const QString chosen = qEnvironmentVariable("TESSARUNE_SUPPORT_DIR");
    return chosen.isEmpty() ? parent + u"/Tessarune"_s : standardizedPath(chosen);
}
