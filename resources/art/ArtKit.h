#ifndef ARTKIT_H
#define ARTKIT_H

// The shared look of the program's pictures and the list of pictures to draw. Each
// art_*.cpp file registers its pictures with KOVA_ART; kova-drawart draws them all.
#include <QColor>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QRectF>
#include <QString>

#include <functional>

namespace ArtKit {
extern const QColor Brand;
extern const QColor BrandDark;
extern const QColor Light;

QImage canvas(int w, int h);
// A rounded panel with a vertical gradient and a thin light border.
void panel(QPainter &p, const QRectF &r, const QColor &top, const QColor &bottom, qreal radius);
// A floating panel whose body ends at `body` with a pointer under it, centred on
// pointerX, down to the picture's bottom edge.
QImage pointedPanel(int w, int h, qreal body, qreal pointerX, qreal pointerHalfWidth);
// A light dialog card with a brand title band 58 pixels high across its top.
QImage titledPanel(int w, int h);
// The round close cross of 22 x 22 that sits on a title band; red when hovered.
QImage closeCross(bool hover);

struct Entry
{
    QString path;   // relative to resources/, e.g. "images/MsgBar.png"
    std::function<QImage()> draw;
    // An animation (".gif"): its frames, shown frameMs each, looping.
    std::function<QList<QImage>()> frames;
    int frameMs = 0;
};
int add(const QString &path, std::function<QImage()> draw);
int addAnimation(const QString &path, int frameMs, std::function<QList<QImage>()> frames);
const QList<Entry> &entries();
}

#define KOVA_ART_CAT2(a, b) a##b
#define KOVA_ART_CAT(a, b) KOVA_ART_CAT2(a, b)
#define KOVA_ART(path, fn) static const int KOVA_ART_CAT(kovaArt_, __LINE__) = ArtKit::add(QStringLiteral(path), fn)
#define KOVA_ART_ANIMATION(path, frameMs, fn) \
    static const int KOVA_ART_CAT(kovaArt_, __LINE__) = ArtKit::addAnimation(QStringLiteral(path), frameMs, fn)

#endif
