#ifndef ENGINECORE_H
#define ENGINECORE_H

#include "recognition/MyScriptEngine.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <string>
#include <unordered_set>
#include <vector>

// The object model behind the engine's handles, shared by the shape and the equation
// recognisers.
namespace vorec {

struct Engine;

// Every object is counted; the objects it holds (a document its segments, a segment its
// candidates, a candidate its primitives) are references of its own.
struct Object
{
    Object(Engine *e, int t) : engine(e), type(t) {}
    virtual ~Object() = default;
    virtual void dropChildren() {}

    Engine *engine;
    int type;
    int refs = 1;
};

struct Engine
{
    std::unordered_set<Object *> objects;
    voErrorCode error = VO_NO_ERROR;
    bool dying = false;
};

struct Charset : Object
{
    using Object::Object;
    std::string name;
};

// The engine behind a handle, null (with the reason kept for voGetError(NULL)) when the
// handle is no live engine.
Engine *engineOf(voEngine handle);
// Keeps the reason of a failure and answers what the failed call answers.
void noteError(Engine *e, voErrorCode code);
void release(Object *o);

template <class T>
T fail(Engine *e, voErrorCode code, T answer)
{
    noteError(e, code);
    return answer;
}

template <class T>
T *track(Engine *e, T *o)
{
    e->objects.insert(o);
    return o;
}

// The object behind a handle of the engine, of one of the types wanted (any when none).
template <class T = Object>
T *objectOf(Engine *e, voReference handle, std::initializer_list<int> types = {})
{
    auto *o = static_cast<Object *>(handle);
    if (!o || !e->objects.count(o))
        return fail<T *>(e, VO_NO_SUCH_OBJECT, nullptr);
    if (types.size() && std::find(types.begin(), types.end(), o->type) == types.end())
        return fail<T *>(e, VO_INVALID_OBJECT, nullptr);
    return static_cast<T *>(o);
}

inline Object *acquired(Object *o)
{
    ++o->refs;
    return o;
}

// A stroke handed in as two strided float arrays; false when the arrays, the count or a
// coordinate are unusable.
template <class Point>
bool readStroke(const float *x, size_t xStride, const float *y, size_t yStride, int32_t count,
                std::vector<Point> &stroke)
{
    if (!x || !y || count <= 0 || xStride < sizeof(float) || yStride < sizeof(float))
        return false;
    stroke.reserve(size_t(count));
    const auto *xb = reinterpret_cast<const char *>(x);
    const auto *yb = reinterpret_cast<const char *>(y);
    for (int32_t i = 0; i < count; ++i) {
        float px, py;
        std::memcpy(&px, xb + size_t(i) * xStride, sizeof px);
        std::memcpy(&py, yb + size_t(i) * yStride, sizeof py);
        if (!std::isfinite(px) || !std::isfinite(py))
            return false;
        stroke.push_back({px, py});
    }
    return true;
}

// Engine registry, for the entry points.
void registerEngine(Engine *e);
void unregisterEngine(Engine *e);
voErrorCode engineError(voEngine handle);

}

#endif
