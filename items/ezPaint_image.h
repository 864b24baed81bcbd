#ifndef EZPAINT_IMAGE_H
#define EZPAINT_IMAGE_H

#include "board/ezPaint.h"

#include <QImage>
#include <QPointF>
#include <QString>

// A raster picture on a page: an inserted or pasted file, a camera snapshot or the
// picture of a recognised equation. It draws from its own copy in the page folder, so a
// board file carries its pictures with it, and shows the copy scaled to its box.
class ezPaint_image : public ezPaint
{
public:
    enum : int { TypeCode = 420, OpacityStep = 51 };

    // The empty picture a stored record is read into.
    ezPaint_image();
    // A picture from a file at its natural size with its top-left at (x, y).
    ezPaint_image(const QString &path, int x, int y);
    // A picture from memory, named after the current time ("...CamImg.png").
    ezPaint_image(const QImage &picture, int x, int y);
    ezPaint_image(const ezPaint_image &other);
    ~ezPaint_image() override;

    void paint(QPainter *painter, int dx, int dy) override;
    bool creationInput(QEvent *event) override;
    bool dragEvent(QMouseEvent *event) override;
    bool cornerResizeEvent(QMouseEvent *event, int corner) override;
    void scaleFromAnchor(float factor, int x, int y) override;
    bool edgeResizeEvent(QMouseEvent *event, int edge) override;
    void moveTo(int x, int y) override;
    void setCentre(int x, int y) override;
    void writeTo(QDataStream &out) const override;
    void readFrom(QDataStream &in) override;
    void buildControlPoints() override;
    void restoreGeometry(const QVector<ezOpStep> &steps) override;
    void snapshotGeometry() override;
    int applyRecord() override;
    // Back to the anchor offsets before the last group scaling.
    virtual void unscaleFromAnchor(int x, int y);

    // Writes the picture as shown; the outcome is the caller's to ignore.
    bool saveImage(const QString &path) const;
    // The picture with the opacity applied to every pixel's alpha.
    QImage translucentImage() const;

    QImage image;
    QString fileName;
    int opacity = 255;

    QPoint picturePosition() const { return m_picturePos; }
    float halfWidth() const { return m_halfWidth; }
    float halfHeight() const { return m_halfHeight; }

private:
    // The copy into the page folder at creation; the file name becomes the copy's.
    void copyIntoPageFolder(bool fromFile);
    // Box at (x, y) with the picture's size, centre and half sizes after it.
    void placeAt(int x, int y);
    // The picture read again from the file at the box's size.
    void rescale();
    // The picture after one step of a resize.
    void followResize(int eventType);
    // Centre and frame from the box, half sizes from the centre.
    void recentreWithHalves();
    // The box from the anchor offsets about (x, y).
    void boxFromAnchor(int x, int y);
    void recordInsertion();

    QPoint m_picturePos;
    float m_halfWidth = 0;
    float m_halfHeight = 0;
    QPointF m_savedAnchors[2];
    mutable QImage m_translucent;
    mutable int m_translucentOpacity = -1;
};

// The proportional factor of an edge drag: the pointer's distances from the centre over
// the handle's, averaged over both axes; 0 when the handle lies on a centre line.
float proportionalFactor(const QPoint &pointer, const QPoint &centre, const QPoint &handle);
// Whether a box of those half sizes may be shown: at least 11 pixels each way and less
// than the screen.
bool proportionalSizeAllowed(int halfWidth, int halfHeight, const QSize &screen);

#endif
