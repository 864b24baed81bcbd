/*
 * Checks that a drawing surface which repaints only the changed part of a page ends up with the
 * same pixels as one composed from scratch. A page of seeded strokes and discs is built on one
 * surface, an edit is run on it, and a second surface then composes the shared BoardItemOrder from
 * nothing for comparison. Because that order and the page size are globals, they are set before
 * each test and reset after it. Further tests cover live pen ink, the limits of a partial redraw,
 * layers that cannot serve as its start, and drawing in bands.
 */
#include "tests/support/KovaTest.h"

#include "board/BoardItemOrder.h"
#include "board/EraseBuffers.h"
#include "board/ItemPaintBounds.h"
#include "board/ezCanvas.h"
#include "items/Pencil.h"
#include "main/ProgramGlobals.h"
#include "tests/board/ItemProbe.h"

#include <QPainter>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {
const int W = 320;
const int H = 200;

// An outlined, antialiased disc over its box that turns with its own angle; it counts as
// a shape whose pixels stay near its box.
class Disc : public ItemProbe
{
public:
    Disc(const QRect &box, const QColor &colour, int width)
    {
        // QRect::bottomRight() is inclusive, so the 70 by 40 box at (120, 60) passes (189, 99) as
        // its far corner.
        setBox(box.topLeft(), box.bottomRight());
        setColor(colour);
        m_penWidth = width;
        setTypeCode(407);
    }

    void paint(QPainter *painter, int dx, int dy) override
    {
        // The save and restore pair keeps this item's shift and turn from reaching the items drawn
        // after it with the same painter.
        painter->save();
        painter->translate(dx, dy);
        if (angle() != 0) {
            const QPoint c = rotationCentre();
            // Moving the origin to the centre, turning, then moving back leaves the centre fixed.
            // Without the two shifts the disc would swing around the painter's origin.
            painter->translate(c);
            painter->rotate(angle());
            painter->translate(-c);
        }
        painter->setPen(QPen(QColor(20, 20, 20, 200), penWidth()));
        painter->setBrush(colour());
        painter->drawEllipse(box());
        painter->restore();
    }
};

void feed(ezPaint &item, QEvent::Type type, const QPoint &p)
{
    QMouseEvent e = mouse(type, p.x(), p.y());
    item.creationInput(&e);
}

// A finished pen stroke pressed at `at` and moved `moves` times by what `step` answers.
std::unique_ptr<Pencil> drawnStroke(const PenStyle &style, int tool, QImage *ink, QPoint at,
                                    int moves, const std::function<QPoint()> &step)
{
    auto stroke = std::make_unique<Pencil>(style, at.x(), at.y(), tool, ink);
    feed(*stroke, QEvent::MouseButtonPress, at);
    // `step` answers an offset, not a position, so the offsets add up. The release comes at the
    // last moved point and adds no further distance.
    for (int k = 0; k < moves; ++k) {
        at += step();
        feed(*stroke, QEvent::MouseMove, at);
    }
    feed(*stroke, QEvent::MouseButtonRelease, at);
    return stroke;
}

// A page of real pen strokes crossing each other, a few discs (one turned, one partly
// erased) and its surface; `reference` is composed from scratch for comparison.
struct Page
{
    // Items 0 to 23 are strokes, 24 is the turned disc, 25 the partly erased one and 26 the plain
    // one. The edits below rely on these numbers. Only `canvas` is composed here; `reference`
    // waits until an edit is done.
    Page()
    {
        canvas = std::make_unique<ezCanvas>();
        reference = std::make_unique<ezCanvas>();
        canvas->clearToPageColour();
        reference->clearToPageColour();
        QImage ink(W, H, QImage::Format_ARGB32);
        quint32 seed = 99;
        // A seeded generator, so that the page does not vary from run to run. The unsigned product
        // wraps by definition, and the shift drops the low bits, which repeat soonest. Answers lie
        // in 0 to n - 1: from seed 99, a first call with n = 320 gives 106.
        auto next = [&seed](int n) {
            seed = seed * 1664525u + 1013904223u;
            return int((seed >> 8) % quint32(n));
        };
        // The last colour is translucent, so drawing crossing strokes in the wrong order shows up
        // in the pixels.
        const QColor colours[] = {Qt::black, Qt::red, Qt::blue, QColor(0, 128, 0, 160)};
        for (int i = 0; i < 24; ++i) {
            PenStyle style;
            style.colour = colours[i % 4];
            style.penWidth = 1 + i % 5;
            const QPoint start(next(W), next(H));
            // A direction in radians, from 0 to 6.27. The step function holds it by reference, so
            // each step bends the previous direction by about 0.42 at most and the stroke wanders
            // instead of jumping.
            double heading = next(628) / 100.0;
            add(drawnStroke(style, i % 2 ? int(Pencil::PenTool) : int(Pencil::BrushPenTool),
                            &ink, start, 30, [&] {
                                heading += (next(100) - 50) / 120.0;
                                return QPoint(int(6 * std::cos(heading)),
                                              int(6 * std::sin(heading)));
                            }));
        }
        auto turned = std::make_unique<Disc>(QRect(120, 60, 70, 40), QColor(200, 160, 0, 180), 3);
        turned->setAngle(33);
        add(std::move(turned));
        auto erased = std::make_unique<Disc>(QRect(30, 100, 60, 60), QColor(0, 160, 200), 2);
        erased->addErasedRect(QRect(10, 10, 30, 20));
        add(std::move(erased));
        add(std::make_unique<Disc>(QRect(200, 20, 50, 50), QColor(120, 0, 120, 120), 6));
        // Every edit starts from layers that already hold the whole page, which is what a partial
        // redraw builds on.
        canvas->redraw(false);
    }

    void add(std::unique_ptr<ezPaint> item)
    {
        // The surface gets a plain pointer while `items` keeps ownership, so an item taken off the
        // page stays alive and can be put back. The pointer must be read before the move empties
        // `item`.
        canvas->addItem(item.get());
        items.push_back(std::move(item));
    }

    // The index is the order of creation, not the place in the stack: item(23) stays the same
    // stroke after it is removed or put back elsewhere.
    ezPaint *item(int i) const { return items.at(size_t(i)).get(); }
    QRect bounds(int i) const { return itemPaintBounds(item(i), QSize(W, H)); }

    // The reference layers for the order as it stands, composed from nothing.
    void composeReference(ezPaint *selected)
    {
        // The reference is never given items itself; it draws whatever BoardItemOrder holds now.
        // It must therefore be composed after the edit, and with the same selection, to be a fair
        // comparison.
        reference->resetLayers();
        if (selected) {
            reference->setSelectedItem(selected);
            reference->redrawAroundSelection(false);
        } else {
            reference->redraw(false);
        }
    }

    std::unique_ptr<ezCanvas> canvas;
    std::unique_ptr<ezCanvas> reference;
    std::vector<std::unique_ptr<ezPaint>> items;
};

void moveBy(ezPaint *item, const QPoint &d)
{
    // A probe is shifted by both corners of its box. Other items take an absolute target in
    // moveTo, so the shift is added to their start point.
    auto *probe = dynamic_cast<ItemProbe *>(item);
    if (probe)
        probe->setBox(item->topLeft() + d, item->bottomRight() + d);
    else
        item->moveTo(item->startPoint().x() + d.x(), item->startPoint().y() + d.y());
}

// An edit that ends with the surface composed again; it leaves the selection shown or
// null.
using Edit = std::function<ezPaint *(Page &)>;
}

// Lets Qt Test carry an Edit in a data column. The macro specialises a Qt template, so it has to
// stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Edit)

// Redrawing only what an edit changed gives the page a full redraw gives, pixel for pixel.
class tst_ezCanvasArea : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void editsMatchAFullRedraw_data();
    void editsMatchAFullRedraw();
    void penMovesComposeOnlyTheirSegment();
    void partialRedrawDrawsOnlyItemsMeetingTheArea();
    void layersNotFromTheWholeOrderFallBackToAFullRedraw();
    void pageOfStrokesRedrawnInBandsMatchesOnePainter();
};

void tst_ezCanvasArea::init()
{
    // Set before a test builds its surfaces, and equal to the size that Page::bounds passes on.
    ScreenWidth = W;
    ScreenHeight = H;
}

void tst_ezCanvasArea::cleanup()
{
    // Qt Test runs this after each data row, failed ones included, so no row sees the items of the
    // one before.
    resetItemOrders();
    resetEraseBuffers();
    resetProgramGlobals();
}

void tst_ezCanvasArea::editsMatchAFullRedraw_data()
{
    // The name and type must match the QFETCH in the test. That is why each lambda is wrapped in
    // Edit: its own type would not fit the column.
    QTest::addColumn<Edit>("edit");

    QTest::newRow("erase a stroke") << Edit([](Page &p) -> ezPaint * {
        const QRect area = p.bounds(5);
        p.canvas->removeItem(p.item(5));
        p.canvas->redrawArea(area);
        return nullptr;
    });
    QTest::newRow("undo the last stroke") << Edit([](Page &p) -> ezPaint * {
        // Item 23 is the last stroke but not the top item: the three discs were added after it, so
        // this removes from within the stack.
        const QRect area = p.bounds(23);
        p.canvas->removeItem(p.item(23));
        p.canvas->redrawArea(area);
        return nullptr;
    });
    QTest::newRow("redo it") << Edit([](Page &p) -> ezPaint * {
        const QRect area = p.bounds(23);
        const int at = p.canvas->removeItem(p.item(23));
        p.canvas->redrawArea(area);
        // Inserting at the index removeItem gave restores the old depth, where addItem would put
        // the stroke on top. The surface is not told of the insert, so the area must be redrawn
        // again.
        BoardItemOrder.insert(at, p.item(23));
        p.canvas->redrawArea(area);
        return nullptr;
    });
    QTest::newRow("undo an erase, back under the others") << Edit([](Page &p) -> ezPaint * {
        const QRect area = p.bounds(3);
        const int at = p.canvas->removeItem(p.item(3));
        p.canvas->redrawArea(area);
        BoardItemOrder.insert(at, p.item(3));
        p.canvas->redrawArea(area);
        return nullptr;
    });
    QTest::newRow("delete a group") << Edit([](Page &p) -> ezPaint * {
        const QList<ezPaint *> group{p.item(2), p.item(9), p.item(24), p.item(25)};
        // A region keeps the items' areas apart instead of joining them into one large rectangle.
        const QRegion area = itemsPaintRegion(group, QSize(W, H));
        p.canvas->removeItems(group);
        p.canvas->redrawArea(area);
        return nullptr;
    });
    QTest::newRow("move a stroke") << Edit([](Page &p) -> ezPaint * {
        // Both places are needed: the old bounds to uncover what lay beneath, the new ones to show
        // the stroke where it went. The first must be read before the move.
        QRegion area = p.bounds(7);
        moveBy(p.item(7), QPoint(37, -21));
        area += p.bounds(7);
        p.canvas->redrawArea(area);
        return nullptr;
    });
    QTest::newRow("turn a disc") << Edit([](Page &p) -> ezPaint * {
        // The box stays put, but the painted pixels turn with the angle, so the bounds are read
        // before and after.
        QRegion area = p.bounds(24);
        static_cast<Disc *>(p.item(24))->setAngle(71);
        area += p.bounds(24);
        p.canvas->redrawArea(area);
        return nullptr;
    });
    QTest::newRow("erase part of a disc") << Edit([](Page &p) -> ezPaint * {
        static_cast<Disc *>(p.item(26))->addErasedRect(QRect(5, 5, 20, 30));
        p.canvas->redrawArea(p.bounds(26));
        return nullptr;
    });
    QTest::newRow("show a selection") << Edit([](Page &p) -> ezPaint * {
        p.canvas->setSelectedItem(p.item(10));
        p.canvas->redrawAroundSelection(false);
        return p.item(10);
    });
    QTest::newRow("show and hide a selection") << Edit([](Page &p) -> ezPaint * {
        p.canvas->setSelectedItem(p.item(10));
        p.canvas->redrawAroundSelection(false);
        p.canvas->setSelectedItem(nullptr);
        p.canvas->redraw(false);
        return nullptr;
    });
    QTest::newRow("move the selection, then hide it") << Edit([](Page &p) -> ezPaint * {
        p.canvas->setSelectedItem(p.item(24));
        p.canvas->redrawAroundSelection(false);
        // The item moves while it is selected and no area is reported, so the plain redraw after
        // hiding the selection has to show it at its new place.
        moveBy(p.item(24), QPoint(-60, 45));
        p.canvas->setSelectedItem(nullptr);
        p.canvas->redraw(false);
        return nullptr;
    });
    QTest::newRow("delete the selection") << Edit([](Page &p) -> ezPaint * {
        p.canvas->setSelectedItem(p.item(12));
        p.canvas->redrawAroundSelection(false);
        p.canvas->removeItem(p.item(12));
        p.canvas->setSelectedItem(nullptr);
        p.canvas->redraw(false);
        return nullptr;
    });
    QTest::newRow("a stroke after a selection, then an erase") << Edit([](Page &p) -> ezPaint * {
        p.canvas->setSelectedItem(p.item(4));
        p.canvas->redrawAroundSelection(false);
        p.canvas->setSelectedItem(nullptr);
        p.canvas->redraw(false);
        // The stroke is drawn anew on top: off the page first, then finished over it.
        ezPaint *stroke = p.item(0);
        p.canvas->removeItem(stroke);
        p.canvas->redrawArea(p.bounds(0));
        // The layer is saved while the stroke is off the page; only then is the stroke added, made
        // current and finished. Stroke 0 thus goes from the bottom of the stack to the top.
        p.canvas->saveLayer();
        p.canvas->addItem(stroke);
        p.canvas->setCurrentItem(stroke);
        p.canvas->finishStroke();
        p.canvas->setCurrentItem(nullptr);
        // This partial redraw has to work from the layers that finishing the stroke left behind.
        const QRect area = p.bounds(15);
        p.canvas->removeItem(p.item(15));
        p.canvas->redrawArea(area);
        return nullptr;
    });
}

void tst_ezCanvasArea::editsMatchAFullRedraw()
{
    QFETCH(Edit, edit);
    Page page;
    ezPaint *selected = edit(page);
    page.composeReference(selected);
    QCOMPARE(page.canvas->composedLayer().toImage(), page.reference->composedLayer().toImage());
    QCOMPARE(page.canvas->upperImage(), page.reference->upperImage());
    if (!selected) {
        QCOMPARE(page.canvas->drawingLayer()->toImage(),
                 page.reference->drawingLayer()->toImage());
    }
}

// A pen move lays its segment onto the drawing layer and nothing else; the layer then
// shows what the old whole-page composition showed.
void tst_ezCanvasArea::penMovesComposeOnlyTheirSegment()
{
    Page page;
    ezCanvas &canvas = *page.canvas;
    // The stroke below is never added to the page, so the composed layer keeps the page without it
    // and can serve as the base for the expected image.
    canvas.saveLayer();
    PenStyle style;
    style.colour = Qt::darkMagenta;
    style.penWidth = 4;
    Pencil stroke(style, 40, 40, Pencil::BrushPenTool, canvas.inkImage());
    feed(stroke, QEvent::MouseButtonPress, QPoint(40, 40));
    QImage window(W, H, QImage::Format_ARGB32_Premultiplied);
    QRect seen;
    for (int k = 1; k <= 40; ++k) {
        feed(stroke, QEvent::MouseMove, QPoint(40 + 6 * k, 40 + int(30 * std::sin(k / 5.0))));
        const QRect changed = stroke.takeInkDirty();
        // One move advances 6 pixels, but the whole stroke covers 240. A rectangle that kept
        // growing from move to move would pass the limit of 160 and fail.
        QVERIFY(changed.width() < W / 2);
        seen |= changed;
        canvas.addInkDirty(changed);
        // A fresh fill on each pass makes any pixel painted outside the clip stand out.
        window.fill(Qt::cyan);
        QPainter painter(&window);
        painter.setClipRect(changed);
        canvas.paintInk(&painter, 0, 0);
        painter.end();
        // Outside the segment's rectangle the window was not painted.
        QCOMPARE(window.pixel(changed.isEmpty() ? 0 : (changed.left() > 0 ? 0 : W - 1), 0),
                 QColor(Qt::cyan).rgb());
    }
    // An empty rectangle would pass the width check above, so this makes sure that some ink was
    // reported.
    QVERIFY(!seen.isEmpty());

    // The expected image is the page without the stroke plus all its ink laid on once. Both sides
    // are converted because images of different formats do not compare equal.
    QImage whole = canvas.composedLayer().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&whole);
        setCanvasHints(&painter);
        painter.drawImage(0, 0, *canvas.inkImage());
    }
    QCOMPARE(canvas.drawingLayer()->toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
             whole);
}

void tst_ezCanvasArea::partialRedrawDrawsOnlyItemsMeetingTheArea()
{
    Page page;
    // A corner no item reaches: the layer keeps its pixels and no item is drawn again.
    auto *far = new Disc(QRect(2, 2, 4, 4), Qt::black, 1);
    // Owned by the page but not yet in the order, so the first redraw cannot draw it.
    page.items.emplace_back(far);
    QImage before = page.canvas->composedLayer().toImage();
    page.canvas->redrawArea(QRect(W - 3, H - 3, 3, 3));
    QCOMPARE(page.canvas->composedLayer().toImage(), before);
    // Only the area is drawn: an item added without telling the surface stays off the
    // layer outside it.
    page.canvas->addItem(far);
    // The disc's box covers 2 to 5 on both axes and the area starts at 4. Pixel (5, 5) lies in
    // both and must change; (3, 3) is on the disc but outside the area and must not.
    page.canvas->redrawArea(QRect(4, 4, 10, 10));
    const QImage after = page.canvas->composedLayer().toImage();
    QVERIFY(after.pixel(5, 5) != before.pixel(5, 5));
    QCOMPARE(after.pixel(3, 3), before.pixel(3, 3));
}

void tst_ezCanvasArea::layersNotFromTheWholeOrderFallBackToAFullRedraw()
{
    Page page;
    // The drawing layer carries the pen's uncommitted ink; the composed layer lacks a
    // committed stroke: a partial redraw must not start from either.
    page.canvas->saveLayer();
    ezPaint *stroke = page.item(1);
    page.canvas->removeItem(stroke);
    page.canvas->redraw(false);
    page.canvas->saveLayer();
    page.canvas->addItem(stroke);
    page.canvas->setCurrentItem(stroke);
    page.canvas->paintCurrentIntoLayer();
    page.canvas->paintCurrentIntoLayer();
    page.canvas->setCurrentItem(nullptr);
    // Only one corner pixel is asked for, yet the whole page must come out right. Redrawing just
    // that pixel would leave the re-added stroke missing from the composed layer.
    page.canvas->redrawArea(QRect(0, 0, 1, 1));
    page.composeReference(nullptr);
    QCOMPARE(page.canvas->composedLayer().toImage(), page.reference->composedLayer().toImage());
}

// A page of many pen strokes (turned ones among them) is drawn band by band on several
// threads; the page must be the one a single painter draws.
void tst_ezCanvasArea::pageOfStrokesRedrawnInBandsMatchesOnePainter()
{
    ezCanvas canvas;
    canvas.setPageColour(QColor(250, 250, 235));
    canvas.clearToPageColour();
    // Large enough for any stroke here: 8 moves of at most 7 pixels per axis from (60, 60) stay
    // within 4 to 116.
    QImage ink(120, 120, QImage::Format_ARGB32);
    std::vector<std::unique_ptr<Pencil>> strokes;
    quint32 seed = 7;
    auto next = [&seed](int n) {
        seed = seed * 1664525u + 1013904223u;
        return int((seed >> 8) % quint32(n));
    };
    for (int i = 0; i < 400; ++i) {
        PenStyle style;
        // Alpha runs from 120 to 255, so most strokes let those beneath show through and the
        // drawing order matters.
        style.colour = QColor::fromHsv(next(360), 255, 200, 120 + next(136));
        style.penWidth = 1 + next(6);
        auto stroke = drawnStroke(style, Pencil::BrushPenTool, &ink, QPoint(60, 60), 8,
                                  [&] { return QPoint(next(15) - 7, next(15) - 7); });
        // Targets run from -30 to 289 across and -30 to 169 down, so strokes may hang over the
        // page edge.
        stroke->moveTo(next(W) - 30, next(H) - 30);
        if (i % 7 == 0)
            stroke->setAngleOnly(next(360));
        canvas.addItem(stroke.get());
        strokes.push_back(std::move(stroke));
    }
    canvas.redraw(false);

    // Painting on this copy detaches it, so the surface's own background is left as it was.
    QPixmap single = canvas.background();
    {
        QPainter painter(&single);
        setCanvasHints(&painter);
        // One painter goes through the order from bottom to top, with no band edges. A seam, a gap
        // or a swapped pair in the banded page would differ from it.
        for (ezPaint *item : BoardItemOrder)
            ezCanvas::drawItem(item, &painter, 0, 0);
    }
    QCOMPARE(canvas.composedLayer().toImage(), single.toImage());
    // With no selection and no pen stroke under way, the drawing layer must equal the composed
    // page.
    QCOMPARE(canvas.drawingLayer()->toImage(), single.toImage());
}

KOVA_TEST_MAIN(tst_ezCanvasArea)
#include "tst_ezCanvasArea.moc"
