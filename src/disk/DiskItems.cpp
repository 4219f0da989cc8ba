#include "disk/DiskItems.h"

#include "base/Literals.h"

QString artifactCategoryName(ArtifactCategory category)
{
    static const QStringList names{u"image"_s, u"video"_s, u"audio"_s, u"document"_s, u"archive"_s, u"data"_s};
    return names.at(qsizetype(category));
}
