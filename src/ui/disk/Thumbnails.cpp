#include "ui/disk/Thumbnails.h"

#include "base/Literals.h"
#include "base/Paths.h"
#include "disk/FileKinds.h"
#include "platform/FileStatus.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QImageReader>
#include <QUrl>

namespace {

/// The widest cell at scale 2. A thumbnail covers it.
constexpr QSize coveredSize{440, 200};
constexpr QSize largestSize{440, 440};
/// More would keep a worker busy for many seconds.
constexpr qint64 mostPixels = 120'000'000;

QImage readScaled(const QString &path)
{
    QImageReader reader(path);
    // A drawing may name other files, and cannot be sized before it is parsed.
    if (reader.format().startsWith("svg"))
        return {};
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isEmpty() || qint64(size.width()) * size.height() > mostPixels)
        return {};
    const bool isTurned = reader.transformation() & QImageIOHandler::TransformationRotate90;
    const QSize covered = isTurned ? coveredSize.transposed() : coveredSize;
    if (size.width() > covered.width() && size.height() > covered.height())
        reader.setScaledSize(size.scaled(covered, Qt::KeepAspectRatioByExpanding));
    return reader.read();
}

/// The freedesktop.org cache names a thumbnail after the file's address, and notes in it when the file was changed.
QImage readFromDesktop(const QString &path, qint64 modifiedSeconds, const QString &cache)
{
    const QByteArray address = "file://" + QUrl::toPercentEncoding(path, "/!$&'()*+,:=@");
    const QString name = QString::fromLatin1(QCryptographicHash::hash(address, QCryptographicHash::Md5).toHex());
    for (const QString &size : {u"x-large"_s, u"large"_s, u"xx-large"_s, u"normal"_s}) {
        const QString file = u"%1/%2/%3.png"_s.arg(cache, size, name);
        QImage image = QFileInfo(file).isFile() ? QImage(file, "png") : QImage();
        if (image.text(u"Thumb::MTime"_s).section(u'.', 0, 0) == QString::number(modifiedSeconds))
            return image;
    }
    return {};
}

QImage middleOf(const QImage &image)
{
    const QImage reduced = image.width() > largestSize.width() && image.height() > largestSize.height()
        ? image.scaled(largestSize, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation)
        : image;
    QRect middle(QPoint(), reduced.size().boundedTo(largestSize));
    middle.moveCenter(reduced.rect().center());
    return reduced.copy(middle);
}

} // namespace

QImage readThumbnail(const QString &path, const QString &desktopCache)
{
    // Reading a pipe would never end.
    const std::optional<DiskFileIdentity> file = fileIdentity(path);
    if (!file || !file->isRegularFile())
        return {};
    QImage image;
    if (DiskReclaimScanner::artifactCategory(lastPathComponent(path)) == ArtifactCategory::image)
        image = readScaled(path);
    if (image.isNull())
        image = readFromDesktop(path, file->modified.seconds, desktopCache);
    return middleOf(image);
}
