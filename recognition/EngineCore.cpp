/*
 * Keeps the set of live engines and counts references to their objects. A handle is looked up in
 * that set under a lock before it is read, so a stale one is refused; a failure with no engine to
 * hold it is kept per thread.
 */
#include "recognition/EngineCore.h"

#include <mutex>

namespace vorec {

static std::mutex &engineCoreLock()
{
    static std::mutex lock;
    return lock;
}

static std::unordered_set<Engine *> &engineCoreLive()
{
    static std::unordered_set<Engine *> live;
    return live;
}

static thread_local voErrorCode engineCoreLooseError = VO_NO_ERROR;

Engine *engineOf(voEngine handle)
{
    std::lock_guard<std::mutex> lock(engineCoreLock());
    auto *e = static_cast<Engine *>(handle);
    if (!e || !engineCoreLive().count(e)) {
        engineCoreLooseError = VO_NO_SUCH_ENGINE;
        return nullptr;
    }
    return e;
}

void noteError(Engine *e, voErrorCode code)
{
    if (e)
        e->error = code;
    else
        engineCoreLooseError = code;
}

void release(Object *o)
{
    if (--o->refs > 0)
        return;
    Engine *e = o->engine;
    // While the engine is dying the count still falls but nothing is erased or deleted, so its set
    // of objects stays whole.
    if (!e->dying) {
        o->dropChildren();
        e->objects.erase(o);
        delete o;
    }
}

void registerEngine(Engine *e)
{
    std::lock_guard<std::mutex> lock(engineCoreLock());
    engineCoreLive().insert(e);
}

void unregisterEngine(Engine *e)
{
    std::lock_guard<std::mutex> lock(engineCoreLock());
    engineCoreLive().erase(e);
}

voErrorCode engineError(voEngine handle)
{
    if (!handle)
        return engineCoreLooseError;
    std::lock_guard<std::mutex> lock(engineCoreLock());
    auto *e = static_cast<Engine *>(handle);
    return engineCoreLive().count(e) ? e->error : voErrorCode(VO_NO_SUCH_ENGINE);
}

}
