/*
 * Implements the C interface of a shape recogniser: engines, reference-counted objects and tables
 * of functions. A caller makes an engine, loads shape knowledge, attaches it to a recognizer, adds
 * strokes to a document and runs process, which fills the document with one segment per stroke.
 * Segments hold candidates and candidates hold primitives, each an object read through its own
 * table. The calls first resolve their handles through engineOf and objectOf and report failure by
 * a return value and an error code. Equation types, resources and interfaces are passed on to the
 * functions of the equation engine.
 */
#include "recognition/MyScriptEngine.h"

#include "recognition/EngineCore.h"
#include "recognition/EquationEngine.h"
#include "recognition/ShapeFit.h"
#include "recognition/ShapeKnowledge.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <unordered_set>
#include <vector>

namespace vorec {

namespace {

// Parsed shape knowledge. voLoadObject makes it from data; voCreateObject refuses this type.
struct Knowledge : Object
{
    using Object::Object;
    ShapeKnowledge values;
};

// Serves both VO_ShapeRecognizer and VO_ShapeBeautifier; process tells them apart by the object's
// type. The values count only while knows is set.
struct Recognizer : Object
{
    using Object::Object;
    bool knows = false;
    ShapeKnowledge values;
};

struct PrimitiveObject : Object
{
    using Object::Object;
    Primitive value;
};

// One reading of a stroke. The primitives are objects made from value.primitives, so setPrimitives
// must run again whenever value changes.
struct CandidateObject : Object
{
    using Object::Object;
    void dropChildren() override
    {
        for (Object *p : primitives)
            release(p);
        // Clearing after the release keeps a second call from releasing the same children twice.
        primitives.clear();
    }
    Candidate value;
    std::vector<Object *> primitives;
};

// The result for one stroke, with its candidates in the order the recogniser gave them; the first
// is treated as the best.
struct SegmentObject : Object
{
    using Object::Object;
    void dropChildren() override
    {
        for (Object *c : candidates)
            release(c);
        candidates.clear();
    }
    // Index of the stroke in the document, from 0.
    int stroke = 0;
    // Left, top, right, bottom.
    float box[4] = {0, 0, 0, 0};
    std::vector<Object *> candidates;
};

// The strokes are the input and the segments the result of the last recognition. Adding a stroke
// leaves the segments alone, so they describe the new stroke only after the next process.
struct Document : Object
{
    using Object::Object;
    void dropChildren() override
    {
        for (Object *s : segments)
            release(s);
        segments.clear();
    }
    std::vector<std::vector<Pt>> strokes;
    std::vector<Object *> segments;
};

// The object takes its type from the primitive, which is what lets the line, point and arc readers
// accept only their own kind.
Object *makePrimitive(Engine *e, const Primitive &p)
{
    auto *o = track(e, new PrimitiveObject(e, p.type));
    o->value = p;
    return o;
}

void setPrimitives(Engine *e, CandidateObject *c)
{
    // Old children go first, so that a second call, after beautifying, replaces the primitives
    // instead of adding to them.
    c->dropChildren();
    for (const Primitive &p : c->value.primitives)
        c->primitives.push_back(makePrimitive(e, p));
}

// Builds the whole result tree of one stroke, down to the primitives. The points must not be
// empty, as the box starts from the first one.
SegmentObject *makeSegment(Engine *e, int stroke, const std::vector<Pt> &points,
                           const std::vector<Candidate> &candidates)
{
    auto *s = track(e, new SegmentObject(e, VO_ShapeSegment));
    s->stroke = stroke;
    // Starting from a real point keeps the origin out of the box: (10, 20) and (30, 5) give 10, 5,
    // 30, 20.
    float l = float(points[0].x), t = float(points[0].y), r = l, b = t;
    for (const Pt &q : points) {
        l = std::min(l, float(q.x));
        t = std::min(t, float(q.y));
        r = std::max(r, float(q.x));
        b = std::max(b, float(q.y));
    }
    const float box[4] = {l, t, r, b};
    std::copy(box, box + 4, s->box);
    for (const Candidate &c : candidates) {
        auto *o = track(e, new CandidateObject(e, c.type));
        o->value = c;
        setPrimitives(e, o);
        s->candidates.push_back(o);
    }
    return s;
}

// 152
voBool attach(voEngine engine, voReference target, voReference resource)
{
    Engine *e = engineOf(engine);
    if (!e)
        return 0;
    Object *target0 = objectOf(e, target);
    // An equation recognizer is not a Recognizer, so it has to branch off before the typed lookup
    // below.
    if (target0 && target0->type == VO_EquationRecognizer) {
        Object *res = objectOf(e, resource);
        return res && attachEquationResource(e, target0, res) ? 1 : 0;
    }
    auto *r = objectOf<Recognizer>(e, target, {VO_ShapeRecognizer, VO_ShapeBeautifier});
    auto *k = r ? objectOf<Knowledge>(e, resource, {VO_ShapeKnowledge}) : nullptr;
    if (!k)
        return 0;
    // The values are copied into the recognizer, and attaching again replaces the earlier ones.
    r->values = k->values;
    r->knows = true;
    return 1;
}

voBool detach(voEngine engine, voReference target, voReference resource)
{
    Engine *e = engineOf(engine);
    if (!e)
        return 0;
    auto *r = objectOf<Recognizer>(e, target, {VO_ShapeRecognizer, VO_ShapeBeautifier});
    if (!r || !objectOf(e, resource, {VO_ShapeKnowledge}))
        return 0;
    // Only the flag is cleared. The copied values stay behind, but process refuses to run until
    // the next attach.
    r->knows = false;
    return 1;
}

// 4103
Document *documentOf(voEngine engine, voReference document, Engine *&e)
{
    e = engineOf(engine);
    return e ? objectOf<Document>(e, document, {VO_ShapeDocument}) : nullptr;
}

// Drops results and strokes together, since the segments refer to strokes by index.
voBool clearDocument(voEngine engine, voReference document)
{
    Engine *e;
    Document *d = documentOf(engine, document, e);
    if (!d)
        return 0;
    d->dropChildren();
    d->strokes.clear();
    return 1;
}

voBool addStroke(voEngine engine, voReference document, const float *x, size_t xStride,
                 const float *y, size_t yStride, int32_t count)
{
    Engine *e;
    Document *d = documentOf(engine, document, e);
    if (!d)
        return 0;
    // Read into a local first, so a stroke that cannot be read leaves the document as it was.
    std::vector<Pt> stroke;
    if (!readStroke(x, xStride, y, yStride, count, stroke))
        return fail<voBool>(e, VO_INVALID_ARGUMENT, 0);
    d->strokes.push_back(std::move(stroke));
    return 1;
}

// Returns -1 for a bad handle, which keeps it apart from 0 for an empty document. The other counts
// do the same.
int32_t strokeCount(voEngine engine, voReference document)
{
    Engine *e;
    Document *d = documentOf(engine, document, e);
    return d ? int32_t(d->strokes.size()) : -1;
}

int32_t strokePointCount(voEngine engine, voReference document, int32_t stroke)
{
    Engine *e;
    Document *d = documentOf(engine, document, e);
    if (!d)
        return -1;
    if (stroke < 0 || size_t(stroke) >= d->strokes.size())
        return fail<int32_t>(e, VO_INDEX_OUT_OF_BOUNDS, -1);
    return int32_t(d->strokes[size_t(stroke)].size());
}

voBool strokePoint(voEngine engine, voReference document, int32_t stroke, int32_t point,
                   float *x, float *y)
{
    // This call checks the engine, the document and the stroke index, so the lookups below can go
    // without checks of their own.
    if (strokePointCount(engine, document, stroke) < 0)
        return 0;
    Engine *e;
    Document *d = documentOf(engine, document, e);
    const std::vector<Pt> &s = d->strokes[size_t(stroke)];
    if (point < 0 || size_t(point) >= s.size())
        return fail<voBool>(e, VO_INDEX_OUT_OF_BOUNDS, 0);
    // Both targets are checked before either is written, so a failure leaves no half-filled point.
    if (!x || !y)
        return fail<voBool>(e, VO_INVALID_USER_BUFFER, 0);
    *x = float(s[size_t(point)].x);
    *y = float(s[size_t(point)].y);
    return 1;
}

// Zero until process has run with a shape recognizer.
int32_t segmentCount(voEngine engine, voReference document)
{
    Engine *e;
    Document *d = documentOf(engine, document, e);
    return d ? int32_t(d->segments.size()) : -1;
}

voReference segmentAt(voEngine engine, voReference document, int32_t index)
{
    Engine *e;
    Document *d = documentOf(engine, document, e);
    if (!d)
        return nullptr;
    if (index < 0 || size_t(index) >= d->segments.size())
        return fail<voReference>(e, VO_INDEX_OUT_OF_BOUNDS, nullptr);
    // The reference goes out through acquired, as in voAcquireObject, so the caller has to give it
    // back with voReleaseObject. candidateAt and primitiveAt work the same way.
    return acquired(d->segments[size_t(index)]);
}

// 4104, 4105, 4106
template <int Type, int Count>
voBool primitiveData(voEngine engine, voReference primitive, float *data)
{
    // Type limits which objects are accepted and Count says how many values are copied, each
    // converted to float. The caller's buffer must have room for Count floats.
    Engine *e = engineOf(engine);
    auto *p = e ? objectOf<PrimitiveObject>(e, primitive, {Type}) : nullptr;
    if (!p)
        return 0;
    if (!data)
        return fail<voBool>(e, VO_INVALID_USER_BUFFER, 0);
    for (int i = 0; i < Count; ++i)
        data[i] = float(p->value.data[i]);
    return 1;
}

// The array size in the signature is only a hint, as C++ passes a pointer; the number written
// comes from the template argument.
voBool lineData(voEngine engine, voReference line, float data[4])
{
    return primitiveData<VO_ShapeLine, 4>(engine, line, data);
}

voBool pointData(voEngine engine, voReference point, float data[2])
{
    return primitiveData<VO_ShapePoint, 2>(engine, point, data);
}

voBool arcData(voEngine engine, voReference arc, float data[7])
{
    return primitiveData<VO_ShapeEllipticArc, 7>(engine, arc, data);
}

// 4108
SegmentObject *segmentOf(voEngine engine, voReference segment, Engine *&e)
{
    e = engineOf(engine);
    return e ? objectOf<SegmentObject>(e, segment, {VO_ShapeSegment}) : nullptr;
}

int32_t segmentStroke(voEngine engine, voReference segment)
{
    Engine *e;
    SegmentObject *s = segmentOf(engine, segment, e);
    return s ? s->stroke : -1;
}

// Writes four floats: left, top, right, bottom.
voBool segmentBounds(voEngine engine, voReference segment, float box[4])
{
    Engine *e;
    SegmentObject *s = segmentOf(engine, segment, e);
    if (!s)
        return 0;
    if (!box)
        return fail<voBool>(e, VO_INVALID_USER_BUFFER, 0);
    std::copy(s->box, s->box + 4, box);
    return 1;
}

int32_t candidateCount(voEngine engine, voReference segment)
{
    Engine *e;
    SegmentObject *s = segmentOf(engine, segment, e);
    return s ? int32_t(s->candidates.size()) : -1;
}

voReference candidateAt(voEngine engine, voReference segment, int32_t index)
{
    Engine *e;
    SegmentObject *s = segmentOf(engine, segment, e);
    if (!s)
        return nullptr;
    if (index < 0 || size_t(index) >= s->candidates.size())
        return fail<voReference>(e, VO_INDEX_OUT_OF_BOUNDS, nullptr);
    return acquired(s->candidates[size_t(index)]);
}

// 4109
CandidateObject *shapeOf(voEngine engine, voReference shape, Engine *&e)
{
    e = engineOf(engine);
    return e ? objectOf<CandidateObject>(e, shape, {VO_ShapeRecognized}) : nullptr;
}

// Meant for two calls: with bytes null it only reports the size in byteCount, then the caller
// passes a buffer of at least that size. A six-letter label needs 6 bytes, or 24 as UTF-32. No
// terminator is written or counted.
voBool shapeLabel(voEngine engine, voReference shape, voReference charset, voString *label)
{
    Engine *e;
    CandidateObject *c = shapeOf(engine, shape, e);
    if (!c)
        return 0;
    // A null charset is allowed and means one byte per character. Any other must be a Charset
    // object, which the cast below relies on.
    if (charset && !objectOf(e, charset, {VO_Charset}))
        return 0;
    if (!label)
        return fail<voBool>(e, VO_INVALID_ARGUMENT, 0);
    const std::string &text = c->value.label;
    const bool utf32 = charset && static_cast<Charset *>(charset)->name == "UTF-32";
    // Labels are ASCII: UTF-32 is each byte widened to four, little-endian.
    const size_t needed = text.size() * (utf32 ? 4 : 1);
    if (label->bytes) {
        // Fails before anything is written, and byteCount keeps the caller's value.
        if (label->byteCount < needed)
            return fail<voBool>(e, VO_INVALID_USER_BUFFER, 0);
        for (size_t i = 0; i < text.size(); ++i) {
            if (utf32) {
                const char wide[4] = {text[i], 0, 0, 0};
                std::memcpy(label->bytes + 4 * i, wide, 4);
            } else {
                label->bytes[i] = text[i];
            }
        }
    }
    // On success this is the length used, which may be less than the buffer's size.
    label->byteCount = needed;
    return 1;
}

// -1 stands for a handle that is not a recognised shape.
float shapeResemblance(voEngine engine, voReference shape)
{
    Engine *e;
    CandidateObject *c = shapeOf(engine, shape, e);
    return c ? float(c->value.resemblance) : -1.0f;
}

// Three answers: 1 for closed, 0 for open, -1 for a bad handle. A plain truth test would take -1
// for closed.
int32_t shapeClosed(voEngine engine, voReference shape)
{
    Engine *e;
    CandidateObject *c = shapeOf(engine, shape, e);
    return c ? (c->value.closed ? 1 : 0) : -1;
}

int32_t primitiveCount(voEngine engine, voReference shape)
{
    Engine *e;
    CandidateObject *c = shapeOf(engine, shape, e);
    return c ? int32_t(c->primitives.size()) : -1;
}

voReference primitiveAt(voEngine engine, voReference shape, int32_t index)
{
    Engine *e;
    CandidateObject *c = shapeOf(engine, shape, e);
    if (!c)
        return nullptr;
    if (index < 0 || size_t(index) >= c->primitives.size())
        return fail<voReference>(e, VO_INDEX_OUT_OF_BOUNDS, nullptr);
    return acquired(c->primitives[size_t(index)]);
}

// 4111
voBool process(voEngine engine, voReference recognizer, voReference document,
               voCancelFunc cancel, void *userData)
{
    Engine *e = engineOf(engine);
    if (!e)
        return 0;
    auto *r = objectOf<Recognizer>(e, recognizer, {VO_ShapeRecognizer, VO_ShapeBeautifier});
    auto *d = r ? objectOf<Document>(e, document, {VO_ShapeDocument}) : nullptr;
    if (!d)
        return 0;
    // Checked before the document is touched, so its old results survive this failure.
    if (!r->knows)
        return fail<voBool>(e, VO_MISSING_SHAPE_KNOWLEDGE, 0);
    try {
        if (r->type == VO_ShapeBeautifier) {
            for (Object *s : d->segments) {
                auto *segment = static_cast<SegmentObject *>(s);
                // Segments without candidates, or whose best one is not a recognised shape, are
                // left as they are.
                if (segment->candidates.empty()
                    || segment->candidates.front()->type != VO_ShapeRecognized)
                    continue;
                auto *best = static_cast<CandidateObject *>(segment->candidates.front());
                // Changes the best candidate's value in place, so its primitive objects have to be
                // rebuilt from it. The other candidates stay as recognised.
                beautify(best->value, r->values);
                setPrimitives(e, best);
            }
            return 1;
        }
        // Recognition starts afresh each time; without this a second run would append a second set
        // of segments.
        d->dropChildren();
        for (size_t i = 0; i < d->strokes.size(); ++i) {
            // Asked before each stroke. Segments finished by then stay: cancelling ahead of the
            // third stroke leaves two. The beautifier does not ask.
            if (cancel && cancel(userData))
                return fail<voBool>(e, VO_CANCELED, 0);
            const std::vector<Pt> &stroke = d->strokes[i];
            d->segments.push_back(
                makeSegment(e, int(i), stroke, recogniseStroke(stroke, r->values)));
        }
    } catch (const std::bad_alloc &) {
        // Turned into an error code, as an exception must not escape into a C caller.
        return fail<voBool>(e, VO_OUT_OF_MEMORY, 0);
    }
    return 1;
}

// The entries are matched by position, so their order must follow the member order of each struct.
// The tables are constant and live as long as the program, so the pointers from voGetInterface do
// not depend on one engine.
const voIAttachTarget AttachTarget = {attach, detach};
const voIShapeDocument ShapeDocument = {clearDocument, addStroke,    strokeCount, strokePointCount,
                                        strokePoint,   segmentCount, segmentAt};
const voIShapeLine ShapeLine = {lineData};
const voIShapePoint ShapePoint = {pointData};
const voIShapeEllipticArc ShapeEllipticArc = {arcData};
const voIShapeSegment ShapeSegment = {segmentStroke, segmentBounds, candidateCount, candidateAt};
const voIShapeRecognized ShapeRecognized = {shapeLabel, shapeResemblance, shapeClosed,
                                            primitiveCount, primitiveAt};
const voIShapeRecognizer ShapeRecognizer = {process};

}

}

using namespace vorec;

extern "C" {

// The version must match exactly. There is no engine yet to carry an error, so failures are
// reported against a null one.
voEngine voCreateEngine(uint32_t version)
{
    if (version != VO_ENGINE_VERSION)
        return fail<voEngine>(nullptr, VO_INVALID_VERSION, nullptr);
    auto *e = new (std::nothrow) Engine;
    if (!e)
        return fail<voEngine>(nullptr, VO_OUT_OF_MEMORY, nullptr);
    registerEngine(e);
    return e;
}

// Deletes the remaining objects directly, however many references the caller still holds, so none
// of them may be used afterwards. The engine is unregistered first and marked as dying before the
// first delete.
voBool voDestroyEngine(voEngine engine)
{
    Engine *e = engineOf(engine);
    if (!e)
        return 0;
    unregisterEngine(e);
    e->dying = true;
    for (Object *o : e->objects)
        delete o;
    delete e;
    return 1;
}

// Only recognizers, beautifiers, documents and the equation engine's own types can be made here.
// The error tells why another type is refused: it needs an initializer, it comes from loading or
// recognition, or it is unknown.
voReference voCreateObject(voEngine engine, voTypeId type)
{
    Engine *e = engineOf(engine);
    if (!e)
        return nullptr;
    try {
        switch (type) {
        case VO_ShapeRecognizer:
        case VO_ShapeBeautifier:
            return track(e, new Recognizer(e, type));
        case VO_ShapeDocument:
            return track(e, new Document(e, type));
        case VO_Charset:
            // A charset needs a name, which only voCreateObjectEx can take.
            return fail<voReference>(e, VO_NO_SUCH_CONSTRUCTOR, nullptr);
        case VO_ShapeKnowledge:
        case VO_ShapeLine:
        case VO_ShapePoint:
        case VO_ShapeEllipticArc:
        case VO_ShapeSegment:
        case VO_ShapeRecognized:
        case VO_ShapeRejected:
            return fail<voReference>(e, VO_TYPE_NOT_CONCRETE, nullptr);
        default:
            // Tried only after the shape types, so an unknown type is reported only when the
            // equation engine does not claim it either.
            if (isEquationType(type))
                return createEquationObject(e, type);
            return fail<voReference>(e, VO_NO_SUCH_TYPE, nullptr);
        }
    } catch (const std::bad_alloc &) {
        return fail<voReference>(e, VO_OUT_OF_MEMORY, nullptr);
    }
}

voReference voCreateObjectEx(voEngine engine, voTypeId type, const void *initializer,
                             size_t initializerSize)
{
    Engine *e = engineOf(engine);
    if (!e)
        return nullptr;
    // Only a charset uses the initializer; for other types it is ignored.
    if (type != VO_Charset)
        return voCreateObject(engine, type);
    if (!initializer || initializerSize == 0)
        return fail<voReference>(e, VO_INVALID_ARGUMENT, nullptr);
    const std::string name(static_cast<const char *>(initializer));
    // The match is exact, so "utf-8" in small letters is refused.
    if (name != "UTF-8" && name != "UTF-32")
        return fail<voReference>(e, VO_INVALID_OPTION, nullptr);
    auto *c = track(e, new Charset(e, type));
    c->name = name;
    return c;
}

// Reads to the end first and then decides by the content which kind of resource it is. The
// callback returns the number of bytes it stored, 0 at the end and a negative number on failure.
voReference voLoadObject(voEngine engine, voReadFunc read, void *userData)
{
    Engine *e = engineOf(engine);
    if (!e)
        return nullptr;
    if (!read)
        return fail<voReference>(e, VO_INVALID_CALLBACK, nullptr);
    // Shape knowledge is a few hundred bytes, the equation classifier a few megabytes;
    // anything far larger is neither.
    const size_t shapeLimit = 1 << 20;
    const size_t modelLimit = 32 << 20;
    std::string text;
    char buffer[4096];
    for (;;) {
        const long got = read(buffer, sizeof buffer, userData);
        if (got < 0)
            return fail<voReference>(e, VO_IO_FAILURE, nullptr);
        if (got == 0)
            break;
        // The count is capped at the buffer's size, so a callback that reports more than 4096
        // cannot make append read past the buffer.
        text.append(buffer, size_t(std::min<long>(got, long(sizeof buffer))));
        // The limit is chosen anew after each chunk: 32 MiB once the text begins with "eqak ",
        // otherwise 1 MiB. A first chunk shorter than five bytes falls under the small limit,
        // which it cannot exceed.
        if (text.size() > (text.compare(0, 5, "eqak ") == 0 ? modelLimit : shapeLimit))
            return fail<voReference>(e, VO_LIMIT_EXCEEDED, nullptr);
    }
    if (text.empty())
        return fail<voReference>(e, VO_PREMATURE_END_OF_DATA, nullptr);
    if (isEquationResource(text)) {
        try {
            return loadEquationResource(e, text);
        } catch (const std::bad_alloc &) {
            return fail<voReference>(e, VO_OUT_OF_MEMORY, nullptr);
        }
    }
    // Parsed into a local, so an object is made only when the text is valid.
    ShapeKnowledge values;
    if (!parseShapeKnowledge(text, values))
        return fail<voReference>(e, VO_INVALID_RESOURCE, nullptr);
    auto *k = track(e, new Knowledge(e, VO_ShapeKnowledge));
    k->values = values;
    return k;
}

// The engine serves only to check the handle and to report errors; all engines get the same
// tables.
const void *voGetInterface(voEngine engine, voInterfaceId id)
{
    Engine *e = engineOf(engine);
    if (!e)
        return nullptr;
    switch (id) {
    case VO_IAttachTarget:
        return &AttachTarget;
    case VO_IShapeDocument:
        return &ShapeDocument;
    case VO_IShapeLine:
        return &ShapeLine;
    case VO_IShapePoint:
        return &ShapePoint;
    case VO_IShapeEllipticArc:
        return &ShapeEllipticArc;
    case VO_IShapeSegment:
        return &ShapeSegment;
    case VO_IShapeRecognized:
        return &ShapeRecognized;
    case VO_IShapeRecognizer:
        return &ShapeRecognizer;
    default:
        // The equation engine is asked last, and only an id it does not know either becomes an
        // error.
        if (const void *table = equationInterface(id))
            return table;
        return fail<const void *>(e, VO_NO_SUCH_INTERFACE, nullptr);
    }
}

// -1 means that the engine or the object did not resolve.
voTypeId voGetType(voEngine engine, voReference object)
{
    Engine *e = engineOf(engine);
    Object *o = e ? objectOf(e, object) : nullptr;
    return o ? o->type : -1;
}

// Adds a reference for the caller, to be matched by one voReleaseObject.
voReference voAcquireObject(voEngine engine, voReference object)
{
    Engine *e = engineOf(engine);
    Object *o = e ? objectOf(e, object) : nullptr;
    return o ? acquired(o) : nullptr;
}

// Gives up one reference. The caller should not use the object through it afterwards, even if a
// parent still holds it.
voBool voReleaseObject(voEngine engine, voReference object)
{
    Engine *e = engineOf(engine);
    Object *o = e ? objectOf(e, object) : nullptr;
    if (!o)
        return 0;
    release(o);
    return 1;
}

voErrorCode voGetError(voEngine engine)
{
    // The handle is passed on as given, without going through engineOf first as the other calls
    // do.
    return engineError(engine);
}

}
