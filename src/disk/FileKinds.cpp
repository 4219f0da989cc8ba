#include "disk/FileKinds.h"

#include "base/Literals.h"

#include <QHash>

namespace DiskReclaimScanner {

NameParts splitFileName(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot <= 0 || dot == name.size() - 1)
        return {name, {}};
    return {name.left(dot), name.mid(dot + 1).toLower()};
}

std::optional<ArtifactCategory> artifactCategory(const QString &name)
{
    static const auto categories = [] {
        const std::pair<ArtifactCategory, QString> table[]{
            {ArtifactCategory::image, u"png jpg jpeg gif webp heic tif tiff bmp"_s},
            {ArtifactCategory::video, u"mp4 mov m4v webm mkv"_s},
            {ArtifactCategory::audio, u"mp3 wav m4a aac flac aiff"_s},
            {ArtifactCategory::document, u"pdf docx pptx key rtf"_s},
            {ArtifactCategory::archive, u"zip tar gz tgz bz2 7z dmg"_s},
            {ArtifactCategory::data, u"csv tsv sqlite parquet xlsx"_s},
        };
        QHash<QString, std::optional<ArtifactCategory>> byExtension;
        for (const auto &[category, extensions] : table) {
            for (const QString &extension : extensions.split(u' '))
                byExtension.insert(extension, category);
        }
        return byExtension;
    }();
    return categories.value(splitFileName(name).extension);
}

bool isPackageName(const QString &name)
{
    static const QStringList extensions =
        u"app appex bundle plugin kext xpc pkg mpkg dsym docset playground xcodeproj xcworkspace xcarchive xcresult "
        u"rtfd pages numbers key photoslibrary fcpbundle imovielibrary logicx band sparsebundle"_s.split(u' ');
    return extensions.contains(splitFileName(name).extension);
}

} // namespace DiskReclaimScanner
