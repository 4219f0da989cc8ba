#include "ui/common/Symbols.h"

#include "base/Literals.h"

#include <QFile>
#include <QPainter>
#include <QPixmapCache>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QtMath>

#include <algorithm>

namespace {

enum class Form {
    outline,
    /// The drawing is small on its grid.
    enlarged,
    /// Its first shape is filled and the others are cut out of it.
    solid,
};

struct Symbol {
    const char *name;
    const char *file;
    Form form = Form::outline;
};

constexpr Symbol symbols[] = {
    {"app.dashed", "square-dashed"},
    {"archivebox", "archive"},
    {"arrow.clockwise", "rotate-cw"},
    {"arrow.triangle.2.circlepath", "refresh-cw"},
    {"arrow.triangle.branch", "git-branch"},
    {"arrow.up", "arrow-up"},
    {"arrow.up.arrow.down", "arrow-up-down"},
    {"arrow.up.right.square", "square-arrow-out-up-right"},
    {"bolt.horizontal", "zap"},
    {"bubble.left.and.exclamationmark.bubble.right", "message-square-warning"},
    {"checkmark", "check", Form::enlarged},
    {"checkmark.circle.fill", "circle-check", Form::solid},
    {"chevron.down", "chevron-down", Form::enlarged},
    {"chevron.left", "chevron-left", Form::enlarged},
    {"chevron.right", "chevron-right", Form::enlarged},
    {"chevron.up.chevron.down", "chevrons-up-down"},
    {"circle", "circle"},
    {"clock.badge.exclamationmark", "clock-alert"},
    {"cpu", "cpu"},
    {"cursorarrow.click.2", "mouse-pointer-click"},
    {"doc.on.doc", "files"},
    {"doc.text", "file-text"},
    {"ellipsis", "ellipsis"},
    {"ellipsis.circle", "circle-ellipsis"},
    {"exclamationmark.circle", "circle-alert"},
    {"exclamationmark.triangle.fill", "triangle-alert", Form::solid},
    {"externaldrive.badge.minus", "hard-drive-upload"},
    {"film", "film"},
    {"folder", "folder"},
    {"folder.badge.plus", "folder-plus"},
    {"folder.fill", "folder", Form::solid},
    {"gauge.open.with.lines.needle.67percent.and.arrowtriangle", "gauge"},
    {"gearshape", "settings"},
    {"hand.raised", "hand"},
    {"info.circle", "info"},
    {"info.circle.fill", "info", Form::solid},
    {"internaldrive", "hard-drive"},
    {"line.3.horizontal.decrease.circle", "list-filter"},
    {"link", "link"},
    {"list.bullet", "list"},
    {"magnifyingglass", "search"},
    {"minus", "minus"},
    {"moon.zzz", "moon-star"},
    {"pause.circle", "circle-pause"},
    {"photo", "image"},
    {"photo.on.rectangle", "images"},
    {"photo.on.rectangle.angled", "images"},
    {"play.circle", "circle-play"},
    {"play.fill", "play", Form::solid},
    {"questionmark.circle", "circle-question-mark"},
    {"shippingbox", "package"},
    {"sparkle.magnifyingglass", "scan-search"},
    {"sparkles", "sparkles"},
    {"square.grid.2x2", "layout-grid"},
    {"tablecells", "table"},
    {"wand.and.stars", "wand-sparkles"},
    {"waveform", "audio-lines"},
    {"waveform.path.ecg", "activity"},
    {"xmark", "x", Form::enlarged},
};

constexpr qreal grid = 24;

QStringList shapesOf(const Symbol &symbol)
{
    static const QRegularExpression shape(u"<(path|circle|rect|line|polyline|polygon|ellipse)\\b[^>]*/>"_s);
    QFile file(u":/symbols/%1.svg"_s.arg(QLatin1StringView(symbol.file)));
    QStringList shapes;
    if (file.open(QIODevice::ReadOnly)) {
        for (const QRegularExpressionMatch &match : shape.globalMatch(QString::fromUtf8(file.readAll())))
            shapes << match.captured();
    }
    return shapes;
}

void drawShapes(QPainter &painter, const QRectF &box, const QStringList &shapes, const QString &fill, qreal stroke)
{
    const QString svg = u"<svg viewBox='0 0 24 24'><g fill='%1' stroke='#000' stroke-width='%2' stroke-linecap='round' "
                        "stroke-linejoin='round'>%3</g></svg>"_s.arg(fill, QString::number(stroke), shapes.join(u' '));
    QSvgRenderer(svg.toUtf8()).render(&painter, box);
}

QPixmap rendered(const Symbol &symbol, const TextStyle &style, qreal ratio)
{
    const int side = qRound(symbolSide(style.size) * ratio);
    const qreal drawnSide = symbol.form == Form::enlarged ? side * 1.25 : side;
    const QRectF box(QPointF(1, 1) * (side - drawnSide) / 2, QSizeF(drawnSide, drawnSide));
    const qreal lineWidth = std::max(1.1, style.size * (0.03 + int(style.weight) / 6500.));
    const qreal stroke = lineWidth * ratio * grid / drawnSide;
    const QStringList shapes = shapesOf(symbol);

    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    if (symbol.form == Form::solid) {
        drawShapes(painter, box, shapes.mid(0, 1), u"#000"_s, 1.5);
        QImage marks(image.size(), image.format());
        marks.fill(Qt::transparent);
        QPainter marksPainter(&marks);
        drawShapes(marksPainter, box, shapes.mid(1), u"none"_s, stroke);
        marksPainter.end();
        painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        painter.drawImage(0, 0, marks);
    } else {
        drawShapes(painter, box, shapes, u"none"_s, stroke);
    }
    // Tinting the finished drawing keeps a translucent colour even where strokes cross.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), style.color);
    painter.end();
    image.setDevicePixelRatio(ratio);
    return QPixmap::fromImage(image);
}

} // namespace

QStringList symbolNames()
{
    QStringList names;
    for (const Symbol &symbol : symbols)
        names << QString::fromLatin1(symbol.name);
    return names;
}

int symbolSide(qreal size)
{
    return 2 * qRound(size * 0.6);
}

QPixmap symbolPixmap(const QString &name, const TextStyle &style, qreal devicePixelRatio)
{
    const QString key =
        name + QString::asprintf(" %g %d %x %g", style.size, int(style.weight), style.color.rgba(), devicePixelRatio);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    const auto *symbol =
        std::ranges::find_if(symbols, [&](const Symbol &known) { return name == QLatin1StringView(known.name); });
    if (symbol == std::end(symbols)) {
        qWarning("There is no symbol named %s.", qPrintable(name));
        return {};
    }
    pixmap = rendered(*symbol, style, devicePixelRatio);
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

QIcon symbolIcon(const QString &name, const QColor &color)
{
    QIcon icon;
    for (const qreal ratio : {1, 2})
        icon.addPixmap(symbolPixmap(name, Font::regular(13, color), ratio));
    return icon;
}

void drawSymbol(QPainter &painter, const QRectF &box, const QString &name, const TextStyle &style)
{
    if (name.isEmpty())
        return;
    const qreal ratio = painter.device()->devicePixelRatioF();
    const qreal half = symbolSide(style.size) / 2.;
    const QPointF corner = QPointF(((box.center() - QPointF(half, half)) * ratio).toPoint()) / ratio;
    // One opaque picture serves every step of a fade.
    const qreal opacity = painter.opacity();
    painter.setOpacity(opacity * style.color.alphaF());
    painter.drawPixmap(corner, symbolPixmap(name, style.colored(QColor(style.color.rgb())), ratio));
    painter.setOpacity(opacity);
}
