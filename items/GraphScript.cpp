/*
 * Turns one freehand stroke into a recognised line, polygon or ellipse and keeps a picture of that
 * shape in place of the ink. The press sets up the engine, moves gather points, and the release
 * runs recognise, which fills the shared ShapeRecognitionResult, sizes the item's box, frees the
 * engine, offers the shape to the tools and builds the picture. Drawing the whole shape uses the
 * result up by setting its kind to None, so whatever needs the kind must run before buildPicture.
 * Later paints reuse the stored picture.
 */
#include "items/GraphScript.h"

#include "board/BoardView.h"
#include "board/ItemClassTable.h"
#include "board/ToolContext.h"
#include "items/ItemPainting.h"
#include "items/RecognitionEngine.h"
#include "items/ShapeRecognitionResult.h"
#include "tools/ezToolsMgr.h"

#include <QDebug>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

#include <cmath>

KOVA_JOIN_ITEM_TABLE(GraphScript)
{
    ItemClass c;
    c.createForTool = [](int, const ToolContext &context, const PenStyle &style,
                         bool) -> std::unique_ptr<ezPaint> {
        return std::make_unique<GraphScript>(style, context.pressX, context.pressY);
    };
    ItemClassTable::join(GraphScript::TypeCode, c);
}

namespace {
const char ShapeResource[] = "./shape/shk-standard.res";

// The objects of one recognition, beside the engine handle.
voReference ShapeRecognizerA = nullptr;
voReference ShapeRecognizerB = nullptr;
voReference ShapeInkInput = nullptr;

// T has to match id, because the cast from void cannot check it.
template <class T>
const T *engineInterface(voInterfaceId id)
{
    const void *table = engineCalls().getInterface(RecognitionEngineHandle, id);
    checkEngineError(table != nullptr);
    return static_cast<const T *>(table);
}

QPoint truncated(float x, float y)
{
    // Cuts toward zero on both sides: 3.7 becomes 3 and -3.7 becomes -3.
    return QPoint(int(std::trunc(x)), int(std::trunc(y)));
}

QPoint mouseEventPos(QEvent *event)
{
    // The cast is unchecked; creationInput calls this after it has seen a press or move type.
    return static_cast<QMouseEvent *>(event)->pos();
}

void grow(QPoint &topLeft, QPoint &bottomRight, const QPoint &p)
{
    // The box can grow but not shrink, so the corners' values on entry remain part of it.
    topLeft = QPoint(qMin(topLeft.x(), p.x()), qMin(topLeft.y(), p.y()));
    bottomRight = QPoint(qMax(bottomRight.x(), p.x()), qMax(bottomRight.y(), p.y()));
}

// Adds one primitive to the shared result. Points pile up over calls, while kind is overwritten,
// so the last known primitive decides how the shape is drawn. An unknown type leaves the result
// alone.
void collectPrimitive(voReference prim)
{
    RecognizedShape &result = ShapeRecognitionResult;
    float data[7] = {0, 0, 0, 0, 0, 0, 0};
    switch (engineCalls().getType(RecognitionEngineHandle, prim)) {
    case VO_ShapeLine:
        checkEngineError(engineInterface<voIShapeLine>(VO_IShapeLine)
                             ->getData(RecognitionEngineHandle, prim, data));
        // The first line gives both its ends and each later one just its far end, which assumes
        // that the lines arrive joined end to end. Sides A-B, B-C, C-A are stored as A, B, C, A.
        if (result.points.isEmpty())
            result.points << truncated(data[0], data[1]);
        result.points << truncated(data[2], data[3]);
        result.kind = RecognizedShape::Polyline;
        break;
    case VO_ShapePoint:
        checkEngineError(engineInterface<voIShapePoint>(VO_IShapePoint)
                             ->getData(RecognitionEngineHandle, prim, data));
        // The data is fetched but not kept; drawShape has no branch for this kind and draws
        // nothing.
        result.kind = RecognizedShape::OtherPrimitive;
        break;
    case VO_ShapeEllipticArc:
        checkEngineError(engineInterface<voIShapeEllipticArc>(VO_IShapeEllipticArc)
                             ->getData(RecognitionEngineHandle, prim, data));
        result.centreX = data[0];
        result.centreY = data[1];
        result.r1 = data[2];
        result.r2 = data[3];
        result.kind = RecognizedShape::Ellipse;
        // Radians to degrees, as QTransform::rotate expects: 1.5708 becomes about 90.
        result.angle = double(data[4]) * 180 / 3.14159;
        break;
    default:
        break;
    }
}

// Candidates of other types are logged and passed over. The primitives fetched here are released
// here; the candidate itself stays with the caller.
void collectCandidate(voReference cand)
{
    const voTypeId type = engineCalls().getType(RecognitionEngineHandle, cand);
    if (type == -1) {
        qDebug("unable to get candidate type");
    } else if (type == VO_ShapeRecognized) {
        const auto *shape = engineInterface<voIShapeRecognized>(VO_IShapeRecognized);
        const int32_t k = shape->getPrimitiveCount(RecognitionEngineHandle, cand);
        checkEngineError(k != -1);
        for (int32_t j = 0; j < k; ++j) {
            voReference prim = shape->getPrimitiveAt(RecognitionEngineHandle, cand, j);
            checkEngineError(prim != nullptr);
            collectPrimitive(prim);
            checkEngineError(engineCalls().releaseObject(RecognitionEngineHandle, prim));
        }
    } else {
        qDebug("ignore other types of candidates");
    }
}
}

GraphScript::GraphScript(const PenStyle &style, int x, int y)
    : ezPaint(style, x, y)
{
    m_typeCode = TypeCode;
}

GraphScript::~GraphScript()
{
    // A stroke given up before its release leaves no engine behind.
    if (m_engineReady)
        releaseEngine();
}

void GraphScript::releaseEngine()
{
    // Objects first, then the engine whose handle their release needs. Nulls are skipped and
    // everything is reset, so this serves a half-finished setup and may be called twice.
    for (voReference *object : {&ShapeInkInput, &ShapeRecognizerA, &ShapeRecognizerB}) {
        if (*object)
            engineCalls().releaseObject(RecognitionEngineHandle, *object);
        *object = nullptr;
    }
    if (RecognitionEngineHandle)
        engineCalls().destroyEngine(RecognitionEngineHandle);
    RecognitionEngineHandle = nullptr;
}

// Builds the engine, two recognisers sharing one resource, and the ink document. A false return
// leaves nothing alive, so the caller has no clean-up to do.
bool GraphScript::setupEngine()
{
    // Without the engine's library the pen draws nothing; the loader says why.
    if (!RecognitionEngineLibrary::entries())
        return false;
    // A stroke whose release never came leaves its engine; it goes before a new one.
    releaseEngine();
    RecognitionEngineHandle = engineCalls().createEngine(VO_ENGINE_VERSION);
    if (!RecognitionEngineHandle)
        return false;
    ShapeRecognizerA = engineCalls().createObject(RecognitionEngineHandle, VO_ShapeRecognizer);
    ShapeRecognizerB = engineCalls().createObject(RecognitionEngineHandle, VO_ShapeBeautifier);
    if (!ShapeRecognizerA || !ShapeRecognizerB) {
        releaseEngine();
        return false;
    }
    voReference resource = loadEngineResource(ShapeResource);
    const auto *attach = engineInterface<voIAttachTarget>(VO_IAttachTarget);
    checkEngineError(attach->attach(RecognitionEngineHandle, ShapeRecognizerA, resource));
    checkEngineError(attach->attach(RecognitionEngineHandle, ShapeRecognizerB, resource));
    checkEngineError(engineCalls().releaseObject(RecognitionEngineHandle, resource));
    ShapeInkInput = engineCalls().createObject(RecognitionEngineHandle, VO_ShapeDocument);
    if (!ShapeInkInput) {
        releaseEngine();
        return false;
    }
    return true;
}

// Takes candidate 0 of each segment and ignores the alternatives; a segment without candidates
// adds nothing. Shapes from several segments run together into the one shared result. Each segment
// and candidate fetched is released before the loop goes on.
void GraphScript::collectShapes(voReference input)
{
    const voEngine engine = RecognitionEngineHandle;
    const auto *document = engineInterface<voIShapeDocument>(VO_IShapeDocument);
    const auto *segments = engineInterface<voIShapeSegment>(VO_IShapeSegment);
    const int32_t s = document->getSegmentCount(engine, input);
    checkEngineError(s != -1);
    for (int32_t i = 0; i < s; ++i) {
        voReference seg = document->getSegmentAt(engine, input, i);
        checkEngineError(seg != nullptr);
        const int32_t c = segments->getCandidateCount(engine, seg);
        checkEngineError(c != -1);
        if (c > 0) {
            voReference cand = segments->getCandidateAt(engine, seg, 0);
            checkEngineError(cand != nullptr);
            collectCandidate(cand);
            checkEngineError(engineCalls().releaseObject(engine, cand));
        }
        checkEngineError(engineCalls().releaseObject(engine, seg));
    }
}

// Returns true in one case, when a release has recognised a stroke. A press or move returns false,
// and so does a release after a failed setup.
bool GraphScript::creationInput(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        m_engineReady = setupEngine();
        if (!m_engineReady)
            return false;
        m_moved = false;
        const QPoint p = mouseEventPos(event);
        m_stroke.append(p);
        m_segmentStartX = m_segmentEndX = p.x();
        m_segmentStartY = m_segmentEndY = p.y();
        return false;
    }
    case QEvent::MouseMove: {
        m_moved = true;
        const QPoint p = mouseEventPos(event);
        m_stroke.append(p);
        // The old end becomes the new start, so the pair always names the newest piece of the
        // stroke: after a press at (10, 10) and a move to (14, 12) it is that one segment.
        m_segmentStartX = m_segmentEndX;
        m_segmentStartY = m_segmentEndY;
        m_segmentEndX = p.x();
        m_segmentEndY = p.y();
        return false;
    }
    case QEvent::MouseButtonRelease:
        if (!m_engineReady)
            return false;
        // A click without a move has no shape to recognise. The engine from the press is freed
        // here, as recognise will not run to do it.
        if (!m_moved) {
            ShapeRecognitionResult.points.clear();
            m_stroke.clear();
            releaseEngine();
            m_engineReady = false;
            return false;
        }
        return recognise();
    default:
        return false;
    }
}

bool GraphScript::recognise()
{
    const voEngine engine = RecognitionEngineHandle;
    const int n = m_stroke.size();
    // The engine takes x and y as separate float arrays, hence the copy out of the points; the
    // stride is one float because each array is packed.
    m_xValues.assign(size_t(n), 0);
    m_yValues.assign(size_t(n), 0);
    for (int i = 0; i < n; ++i) {
        m_xValues[size_t(i)] = float(m_stroke.at(i).x());
        m_yValues[size_t(i)] = float(m_stroke.at(i).y());
    }
    checkEngineError(engineInterface<voIShapeDocument>(VO_IShapeDocument)
                         ->addStroke(engine, ShapeInkInput, m_xValues.data(), sizeof(float),
                                     m_yValues.data(), sizeof(float), n));
    const auto *recognizer = engineInterface<voIShapeRecognizer>(VO_IShapeRecognizer);
    // Both passes work on the same ink document, the second after the first; the results are read
    // from the document once both are done.
    checkEngineError(recognizer->process(engine, ShapeRecognizerA, ShapeInkInput, nullptr, nullptr));
    checkEngineError(recognizer->process(engine, ShapeRecognizerB, ShapeInkInput, nullptr, nullptr));

    RecognizedShape &result = ShapeRecognitionResult;
    // Old points must go before collecting, because collectPrimitive adds a line's start just when
    // the list is empty; a leftover would join the previous shape to this one.
    result.points.clear();
    collectShapes(ShapeInkInput);

    // The box covers the ink and the recognised corners, since a straightened corner may lie
    // outside the stroke. An ellipse adds no points, so its box comes from the ink and the margin.
    for (const QPoint &p : qAsConst(m_stroke))
        grow(m_topLeft, m_bottomRight, p);
    for (const QPoint &p : qAsConst(result.points))
        grow(m_topLeft, m_bottomRight, p);
    const int m = recognitionMargin(m_penWidth, result);
    // The margin is added on every side: with m at 4, a box of 100 by 50 becomes 108 by 58.
    m_topLeft -= QPoint(m, m);
    m_bottomRight += QPoint(m, m);

    m_stroke.clear();
    checkEngineError(engineCalls().releaseObject(engine, ShapeInkInput));
    checkEngineError(engineCalls().releaseObject(engine, ShapeRecognizerA));
    checkEngineError(engineCalls().releaseObject(engine, ShapeRecognizerB));
    // With the globals null and m_engineReady false, neither the destructor nor the next
    // setupEngine releases these objects a second time.
    ShapeInkInput = ShapeRecognizerA = ShapeRecognizerB = nullptr;
    checkEngineError(engineCalls().destroyEngine(engine));
    RecognitionEngineHandle = nullptr;
    m_engineReady = false;

    // Must be worked out before buildPicture, which resets the kind. There may be no tools to
    // receive the shape, and a result that is neither circle nor polygon is not handed over; the
    // picture is built either way.
    const ShapeHandOver handOver = shapeHandOver(result);
    if (ezToolsMgr *tools = boardView().recognitionTools()) {
        if (handOver.what == ShapeHandOver::Circle)
            tools->setRecognizedCircle(handOver.shapeCode, handOver.angle, m_topLeft,
                                       result.centreX, result.centreY, result.r1, result.r2, 1);
        else if (handOver.what == ShapeHandOver::Polygon)
            tools->setRecognizedPolygon(m_topLeft, m_bottomRight, result.points.size(),
                                        result.points, 1);
    }
    // Otherwise drawShape would put the last segment in the picture instead of the shape.
    m_incremental = false;
    buildPicture();
    return true;
}

void GraphScript::drawShape(QPainter *painter)
{
    painter->setPen(QPen(QBrush(boardView().penColour(), Qt::SolidPattern), 2, Qt::SolidLine,
                         Qt::RoundCap, Qt::RoundJoin));
    RecognizedShape &result = ShapeRecognitionResult;
    // This early return leaves the shared result untouched, so drawing pieces of the stroke does
    // not use up a shape.
    if (m_incremental) {
        painter->drawLine(m_segmentStartX, m_segmentStartY, m_segmentEndX, m_segmentEndY);
        return;
    }
    if (result.kind == RecognizedShape::Polyline) {
        // drawPolygon closes the outline itself, so a list that ends on its first point looks the
        // same as one that does not.
        if (result.points.size() == 2)
            painter->drawLine(result.points.at(0), result.points.at(1));
        else
            painter->drawPolygon(QPolygon(result.points), Qt::OddEvenFill);
    } else if (result.kind == RecognizedShape::Ellipse) {
        painter->save();
        // From board to picture coordinates: a centre at x 300 with the box starting at 250 is
        // drawn at 50.
        const float cx = result.centreX - float(m_topLeft.x());
        const float cy = result.centreY - float(m_topLeft.y());
        QTransform turn;
        // Moves to the centre, turns and moves back, so the ellipse rotates in place. The extra 90
        // degrees mean that at angle 0 the r1 half-axis, laid out horizontally below, ends up
        // vertical.
        turn.translate(qreal(cx), qreal(cy));
        turn.rotate(result.angle + 90);
        turn.translate(qreal(-cx), qreal(-cy));
        painter->setWorldTransform(turn);
        painter->drawEllipse(QRectF(qreal(cx - result.r1), qreal(cy - result.r2),
                                    qreal(2 * result.r1), qreal(2 * result.r2)));
        painter->restore();
    }
    // Marks the result as used, so another drawing does not repeat this shape.
    result.kind = RecognizedShape::None;
}

void GraphScript::buildPicture()
{
    // The size is the difference of the corners: (96, 46) to (204, 104) gives 108 x 58. Corners
    // that leave no width or height give a null image, handled next.
    m_picture = std::make_unique<QImage>(m_bottomRight.x() - m_topLeft.x(),
                                         m_bottomRight.y() - m_topLeft.y(),
                                         QImage::Format_ARGB32_Premultiplied);
    if (m_picture->isNull()) {
        // Nothing to draw on; the result is used up as a drawing would.
        ShapeRecognitionResult.kind = RecognizedShape::None;
        return;
    }
    // A new QImage holds undefined pixels; zero makes them transparent.
    m_picture->fill(0);
    QPainter painter(m_picture.get());
    painter.setRenderHints(QPainter::Antialiasing);
    // Polyline points are in board coordinates and need this shift. The ellipse branch subtracts
    // the corner itself and replaces the world transform, so a shift set here would be lost.
    if (ShapeRecognitionResult.kind == RecognizedShape::Polyline)
        painter.translate(-m_topLeft.x(), -m_topLeft.y());
    drawShape(&painter);
}

void GraphScript::paint(QPainter *painter, int dx, int dy)
{
    if (m_deleted)
        return;
    painter->save();
    setItemTransform(painter, *this, dx, dy);
    // Covers an item painted before recognise has made its picture. buildPicture always leaves an
    // image object, possibly a null one, so the dereference below holds.
    if (!m_picture) {
        m_incremental = false;
        buildPicture();
    }
    painter->drawImage(m_topLeft, *m_picture);
    if (!m_linkText.isEmpty())
        drawLinkMark(painter, QPoint(m_topLeft.x(), m_bottomRight.y()),
                     boardView().boardColourMode() == 1);
    painter->restore();
}

void GraphScript::paintReplay(QPainter *painter, QPixmap *, const QPoint &offset)
{
    painter->save();
    if (!offset.isNull())
        painter->translate(offset);
    // Replay shows the newest segment instead of the finished shape. The flag stays set
    // afterwards; recognise and paint clear it before they build a picture.
    m_incremental = true;
    painter->setRenderHints(QPainter::Antialiasing);
    drawShape(painter);
    painter->restore();
}
