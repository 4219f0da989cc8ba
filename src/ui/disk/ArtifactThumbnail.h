#pragma once

#include <QFuture>
#include <QImage>
#include <QWidget>

/// A file's thumbnail, filling a rounded frame. It shows a symbol until a worker has read one, and when there is none.
class ArtifactThumbnail : public QWidget
{
    Q_OBJECT

public:
    static constexpr qreal radius = 7;

    /// `desktopCache` is the folder of the desktop's own thumbnails.
    explicit ArtifactThumbnail(QString desktopCache) : m_desktopCache(std::move(desktopCache)) {}
    ~ArtifactThumbnail() override { m_reading.cancel(); }

    void setFile(const QString &path, const QString &fallbackIcon);
    bool hasImage() const { return !m_image.isNull(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void setImage(const QImage &image);

    QString m_desktopCache;
    QString m_path;
    QString m_fallbackIcon;
    QFuture<QImage> m_reading;
    QImage m_image;
    /// The image at the size it was last drawn in.
    QImage m_fitted;
};
