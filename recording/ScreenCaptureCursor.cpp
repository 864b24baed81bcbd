/*
 * Puts a mouse arrow into a captured frame in two steps: the arrow is copied into an overlay the
 * size of the capture rectangle, then blended from there into the frame while the overlay is
 * zeroed again. Both steps must get the same box and rectangle. The overlay and the last box are
 * kept in CaptureEngineState between frames.
 */
#include "recording/ScreenCaptureEngine.h"

#include "recording/CaptureEngineState.h"
#include "recording/MirrorDriverControl.h"

#include <QPainter>
#include <QPolygon>

namespace {
const int CursorSize = 32;

QImage makeArrow()
{
    QImage image(CursorSize, CursorSize, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    const QPolygon arrow({QPoint(0, 0), QPoint(0, 17), QPoint(4, 13), QPoint(7, 20),
                          QPoint(10, 19), QPoint(7, 12), QPoint(12, 12)});
    painter.drawPolygon(arrow);
    return image;
}

// The comparisons are strict, so a pointer on the rectangle's first column or row gets no arrow.
// Passing also makes box.x - rect.left and box.y - rect.top at least 1, which the callers' index
// arithmetic relies on.
bool cornerInside(const ScreenCaptureEngine::OverlayRect &rect, const ScreenCaptureEngine::CursorBox &box)
{
    return rect.left < box.x && box.x < rect.right && rect.top < box.y && box.y < rect.bottom;
}
}

namespace ScreenCaptureEngine {

const QImage &arrowCursor()
{
    static const QImage arrow = makeArrow();
    return arrow;
}

QPoint arrowHotSpot()
{
    return QPoint(0, 0);
}

CursorBox cursorBox(const QPoint &pointer)
{
    const QPoint corner = pointer - arrowHotSpot();
    return {corner.x(), corner.y(), corner.x() + CursorSize, corner.y() + CursorSize};
}

void drawCursor(quint32 *overlay, const OverlayRect &rect, const CursorBox &box)
{
    // Only where the blend reads, so the overlay is clear again after every frame.
    if (!cornerInside(rect, box))
        return;
    const QImage &arrow = arrowCursor();
    const int width = rect.right - rect.left;
    // Stops two rows and columns short of the far edges, as blendCursor does; a wider copy would
    // leave pixels the blend never clears. With width 100 and the corner at column 90, columns 90
    // to 97 are copied.
    for (int row = 0; row < CursorSize && box.y + row < rect.bottom - 2; ++row) {
        const auto *line = reinterpret_cast<const quint32 *>(arrow.constScanLine(row));
        quint32 *target = overlay + size_t(box.y + row - rect.top) * width;
        for (int i = 0; i < CursorSize && box.x - rect.left + i < width - 2; ++i)
            target[box.x - rect.left + i] = line[i];
    }
}

void blendCursor(quint32 *frame, quint32 *overlay, const OverlayRect &rect, const CursorBox &box)
{
    if (!cornerInside(rect, box))
        return;
    const int width = rect.right - rect.left;
    for (int r = box.y; r < box.y2 && r < rect.bottom - 2; ++r) {
        const size_t row = size_t(r - rect.top) * width;
        for (int i = 0; i < box.x2 - box.x && (box.x - rect.left + i) < width - 2; ++i) {
            const size_t at = row + size_t(box.x - rect.left + i);
            frame[at] = blendPixel(overlay[at], frame[at]);
            overlay[at] = 0;
        }
    }
}

quint32 blendPixel(quint32 s, quint32 d)
{
    // Weighs each colour by the overlay's alpha: 255 over 0 at alpha 128 gives 255 * 128 / 255 =
    // 128. Alpha 0 keeps the frame's colours; the result's top byte is 0.
    const quint32 a = s >> 24;
    quint32 out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const quint32 sc = (s >> shift) & 0xff;
        const quint32 dc = (d >> shift) & 0xff;
        out |= ((sc * a + dc * (255 - a)) / 255) << shift;
    }
    return out;
}

} // namespace ScreenCaptureEngine

void drawCursorIntoFrame(CaptureEngineState &s, unsigned char *frame)
{
    using namespace ScreenCaptureEngine;
    QPoint pointer;
    // Without a pointer position the previous frame's box stands.
    if (currentMirrorDriver && currentMirrorDriver->pointerPosition(&pointer))
        s.cursor = cursorBox(pointer);
    const OverlayRect &rect = s.overlayRect;
    // The loops index by the rectangle's width, so the overlay must hold exactly one entry per
    // pixel.
    if (s.overlay.size() != size_t(rect.right - rect.left) * size_t(rect.bottom - rect.top)
        || s.overlay.empty() || s.frameBuffer.size() != s.overlay.size() * 4)
        return;
    drawCursor(s.overlay.data(), rect, s.cursor);
    blendCursor(reinterpret_cast<quint32 *>(frame), s.overlay.data(), rect, s.cursor);
}
