#include "ui/disk/ArtifactThumbnail.h"

#include "ui/common/Painting.h"
#include "ui/common/Symbols.h"
#include "ui/disk/Thumbnails.h"

#include <QCache>
#include <QCoreApplication>
#include <QFutureWatcher>
#include <QPointer>
#include <QPromise>
#include <QThreadPool>

namespace {

constexpr qsizetype mostCachedBytes = qsizetype(48) << 20;
constexpr int workerCount = 2;

/// By path. It outlives the page, and only the main thread touches it.
QCache<QString, QImage> &cache()
{
    static QCache<QString, QImage> images(mostCachedBytes);
    return images;
}

/// A pool of its own bounds the memory that decoding takes, and keeps a grid of images from holding up other work.
QThreadPool *workers()
{
    static QPointer<QThreadPool> pool;
    if (!pool) {
        pool = new QThreadPool(QCoreApplication::instance());
        pool->setMaxThreadCount(workerCount);
    }
    return pool;
}

/// Cancelling it spares the work, unless that has begun.
QFuture<QImage> startReading(const QString &path, const QString &desktopCache)
{
    const auto promise = std::make_shared<QPromise<QImage>>();
    promise->start();
    workers()->start([=] {
        if (!promise->isCanceled())
            promise->addResult(readThumbnail(path, desktopCache));
        promise->finish();
    });
    return promise->future();
}

} // namespace

void ArtifactThumbnail::setFile(const QString &path, const QString &fallbackIcon)
{
    if (std::exchange(m_fallbackIcon, fallbackIcon) != fallbackIcon)
        update();
    if (std::exchange(m_path, path) == path)
        return;
    m_reading.cancel();
    const QImage *cached = cache().object(path);
    setImage(cached ? *cached : QImage());
    if (cached)
        return;

    auto *watcher = new QFutureWatcher<QImage>(this);
    connect(watcher, &QFutureWatcherBase::resultReadyAt, this, [this, watcher, path] {
        const QImage image = watcher->result();
        if (image.isNull())
            return;
        cache().insert(path, new QImage(image), image.sizeInBytes());
        setImage(image);
    });
    m_reading = startReading(path, m_desktopCache);
    watcher->setFuture(m_reading);
}

void ArtifactThumbnail::paintEvent(QPaintEvent *)
{
    Painter painter(this);
    fillRounded(painter, rect(), radius, DS::white(0.06));
    if (!hasImage())
        return drawSymbol(painter, rect(), m_fallbackIcon, Font::regular(18, DS::grayFaint));

    const qreal ratio = devicePixelRatioF();
    const QSize pixels = size() * ratio;
    if (m_fitted.size() != pixels) {
        QRect part(QPoint(), pixels.scaled(m_image.size(), Qt::KeepAspectRatio).expandedTo({1, 1}));
        part.moveCenter(m_image.rect().center());
        m_fitted = m_image.copy(part).scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    QBrush picture(m_fitted);
    picture.setTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
    fillRounded(painter, rect(), radius, picture);
}

void ArtifactThumbnail::setImage(const QImage &image)
{
    m_image = image;
    m_fitted = {};
    update();
}
