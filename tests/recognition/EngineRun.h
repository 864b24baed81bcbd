/*
 * Feeds strokes through the shape engine and copies the outcome into plain values. The knowledge
 * text is loaded and attached to a recogniser and a beautifier, the strokes go into one document,
 * and both process that document in turn. Each resulting segment then becomes a Reading, which
 * holds no engine references and so stays usable after the engine is destroyed.
 */
#ifndef ENGINERUN_H
#define ENGINERUN_H

#include "recognition/MyScriptEngine.h"

#include <QByteArray>
#include <QFile>
#include <QPointF>
#include <QString>
#include <QVector>

#include <cstring>

// One recognition through the engine's entry points, as a caller makes it.
namespace EngineRun {

// One array serves lines, arcs and points; the type tells how to read it. For another type the
// floats stay zero.
struct Prim
{
    int type = 0;
    float data[7] = {0, 0, 0, 0, 0, 0, 0};
};

// The label, the closed flag and the primitives are filled only when candidateType is
// VO_ShapeRecognized; otherwise they keep these defaults.
struct Reading
{
    int candidateType = 0;
    QByteArray label;
    bool closed = false;
    QVector<Prim> prims;
};

// Returns an empty array when the file cannot be opened, which the engine then refuses as
// knowledge, so recognise gives back no readings.
inline QByteArray standardKnowledge()
{
    QFile f(qEnvironmentVariable("KOVA_SOURCE_DIR") + QStringLiteral("/recognition/shape/shk-standard.res"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct Bytes
{
    QByteArray data;
    int at = 0;
};

inline long readBytes(void *buffer, size_t count, void *user)
{
    auto *b = static_cast<Bytes *>(user);
    // The count is cut to what is left. With 10 bytes of data and at = 8, a request for 4 copies
    // 2, and the next request gives 0, which marks the end.
    const long n = long(qMin<qint64>(qint64(count), b->data.size() - b->at));
    std::memcpy(buffer, b->data.constData() + b->at, size_t(n));
    b->at += int(n);
    return n;
}

inline voReference loadKnowledge(voEngine e, const QByteArray &text)
{
    Bytes bytes{text, 0};
    return voLoadObject(e, readBytes, &bytes);
}

// The cast is unchecked, so the type and the id must name the same interface.
template <class T>
const T *iface(voEngine e, int id)
{
    return static_cast<const T *>(voGetInterface(e, id));
}

// The best reading of each stroke, after the recogniser and the beautifier.
inline QVector<Reading> recognise(const QVector<QVector<QPointF>> &strokes,
                                  const QByteArray &knowledge = standardKnowledge())
{
    QVector<Reading> out;
    voEngine e = voCreateEngine(VO_ENGINE_VERSION);
    voReference a = voCreateObject(e, VO_ShapeRecognizer);
    voReference b = voCreateObject(e, VO_ShapeBeautifier);
    voReference k = loadKnowledge(e, knowledge);
    if (!k)
        return out;
    iface<voIAttachTarget>(e, VO_IAttachTarget)->attach(e, a, k);
    iface<voIAttachTarget>(e, VO_IAttachTarget)->attach(e, b, k);
    // The recogniser and beautifier keep what they took from the knowledge, so this reference can
    // go before any processing.
    voReleaseObject(e, k);
    voReference doc = voCreateObject(e, VO_ShapeDocument);
    const auto *d = iface<voIShapeDocument>(e, VO_IShapeDocument);
    for (const QVector<QPointF> &s : strokes) {
        QVector<float> x, y;
        for (const QPointF &p : s) {
            x << float(p.x());
            y << float(p.y());
        }
        // The points were split into two packed arrays, so the step between values is one float
        // for both.
        d->addStroke(e, doc, x.constData(), sizeof(float), y.constData(), sizeof(float), x.size());
    }
    const auto *r = iface<voIShapeRecognizer>(e, VO_IShapeRecognizer);
    r->process(e, a, doc, nullptr, nullptr);
    // The beautifier works on the same document after the recogniser, so the readings below are
    // taken once both are done.
    r->process(e, b, doc, nullptr, nullptr);
    const auto *seg = iface<voIShapeSegment>(e, VO_IShapeSegment);
    const auto *shape = iface<voIShapeRecognized>(e, VO_IShapeRecognized);
    for (int i = 0; i < d->getSegmentCount(e, doc); ++i) {
        voReference s = d->getSegmentAt(e, doc, i);
        voReference c = seg->getCandidateAt(e, s, 0);
        Reading reading;
        reading.candidateType = voGetType(e, c);
        if (reading.candidateType == VO_ShapeRecognized) {
            voString label{nullptr, 0};
            // The label is fetched in two calls. With a null buffer the first only reports the
            // size, for example 8 for "triangle"; the buffer is then resized and the second call
            // fills it.
            shape->getLabel(e, c, nullptr, &label);
            reading.label.resize(int(label.byteCount));
            label.bytes = reading.label.data();
            shape->getLabel(e, c, nullptr, &label);
            reading.closed = shape->isClosed(e, c) == 1;
            for (int j = 0; j < shape->getPrimitiveCount(e, c); ++j) {
                voReference p = shape->getPrimitiveAt(e, c, j);
                Prim prim;
                prim.type = voGetType(e, p);
                if (prim.type == VO_ShapeLine)
                    iface<voIShapeLine>(e, VO_IShapeLine)->getData(e, p, prim.data);
                else if (prim.type == VO_ShapeEllipticArc)
                    iface<voIShapeEllipticArc>(e, VO_IShapeEllipticArc)->getData(e, p, prim.data);
                else if (prim.type == VO_ShapePoint)
                    iface<voIShapePoint>(e, VO_IShapePoint)->getData(e, p, prim.data);
                reading.prims << prim;
                voReleaseObject(e, p);
            }
        }
        voReleaseObject(e, c);
        voReleaseObject(e, s);
        out << reading;
    }
    voReleaseObject(e, doc);
    voReleaseObject(e, a);
    voReleaseObject(e, b);
    voDestroyEngine(e);
    return out;
}

}

#endif
