#include "ui/disk/Thumbnails.h"

#include "MadeUpDisk.h"
#include "kit/TestFiles.h"
#include "kit/ui/PageHost.h"
#include "ui/disk/ArtifactThumbnail.h"
#include "ui/disk/DiskScreen.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QtEndian>

#include <sys/stat.h>

namespace {

using Thumbnails = MadeUpDisk;

QByteArray picture(QSize size, const char *format = "png", const QString &modifiedAt = {})
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::red);
    image.setText(u"Thumb::MTime"_s, modifiedAt);
    QBuffer buffer;
    image.save(&buffer, format);
    return buffer.data();
}

/// A few bytes that claim a side of this length.
QByteArray hugeBitmap(qint32 side)
{
    constexpr int widthOffset = 18;
    QByteArray bytes = picture({4, 4}, "bmp");
    qToLittleEndian(side, bytes.data() + widthOffset);
    qToLittleEndian(side, bytes.data() + widthOffset + sizeof side);
    return bytes;
}

} // namespace

TEST_F(Thumbnails, AreSmallWhateverTheShapeOfTheImage)
{
    const std::pair<QSize, QSize> sizes[] = {
        {{1760, 1000}, {440, 250}}, {{20, 10}, {20, 10}}, {{2, 20000}, {2, 440}}, {{880, 4000}, {440, 440}}};
    for (const auto &[original, thumbnail] : sizes)
        EXPECT_EQ(readThumbnail(writeFile(Sandbox::home() + u"/a.png"_s, picture(original)), {}).size(), thumbnail);
}

TEST_F(Thumbnails, ComeFromTheDesktopOnlyWhileTheFileIsUnchanged)
{
    const QString video = writeFile(Sandbox::home() + u"/a b#(1).mp4"_s);
    const QString cache = Sandbox::home() + u"/thumbnails"_s;
    const QByteArray address = "file://" + Sandbox::home().toUtf8() + "/a%20b%23(1).mp4";
    const QString file = cache + u"/large/"_s
        + QString::fromLatin1(QCryptographicHash::hash(address, QCryptographicHash::Md5).toHex()) + u".png"_s;
    const qint64 modifiedAt = QFileInfo(video).lastModified().toSecsSinceEpoch();

    writeFile(file, picture({256, 144}, "png", QString::number(modifiedAt)));
    EXPECT_EQ(readThumbnail(video, cache).size(), QSize(256, 144));
    writeFile(file, picture({256, 144}, "png", QString::number(modifiedAt - 5)));
    EXPECT_TRUE(readThumbnail(video, cache).isNull());
}

TEST_F(Thumbnails, CorruptAndHugeImagesKeepTheirSymbolAndHoldNothingUp)
{
    const std::pair<QString, QByteArray> bad[] = {{u"noise.jpg"_s, "not a picture"},
                                                  {u"cut.png"_s, picture({900, 900}).left(100)},
                                                  {u"huge.bmp"_s, hugeBitmap(30000)},
                                                  {u"large.bmp"_s, hugeBitmap(10000)}};
    DiskScanResult scan;
    for (const auto &[name, contents] : bad) {
        scan.artifacts << artifact(name, ArtifactCategory::image, 1);
        EXPECT_TRUE(readThumbnail(writeFile(scan.artifacts.last().path, contents), {}).isNull()) << qPrintable(name);
    }
    for (const QString &name : {u"pipe.png"_s, u"other pipe.png"_s}) {
        scan.artifacts << artifact(name, ArtifactCategory::image, 1);
        ASSERT_EQ(::mkfifo(qPrintable(scan.artifacts.last().path), 0600), 0);
    }
    scan.artifacts << artifact(u"good.png"_s, ArtifactCategory::image, 1);
    writeFile(scan.artifacts.last().path, picture({900, 600}));
    showDisk(scan);

    PageHost<DiskScreen> window(state());
    click(&window, u"Thumbnail grid"_s);
    const auto *good = findButton(&window, u"good.png"_s)->findChild<ArtifactThumbnail *>();
    EXPECT_TRUE(waitUntil([&] { return good->hasImage(); }));
}
