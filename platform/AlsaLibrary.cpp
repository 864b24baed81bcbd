/*
 * Binds the ALSA functions the program uses at run time and hands them out as one table of
 * pointers. entries() and failure() both go through the same static object, so the table and the
 * reason for its absence come from the same load. Callers test entries() for null before the first
 * device call; code holding an open device can use opened() instead.
 */
#include "platform/AlsaLibrary.h"

#include "platform/LoadedEntries.h"

namespace {

// All or nothing: the chain stops at the first name that doesn't resolve and returns false, so a
// table counts as usable only when it is complete. A function added to Entries needs its line here
// too, or its pointer stays null.
bool alsaLibraryResolve(const SharedModule &module, AlsaLibrary::Entries &t)
{
    return module.resolve("snd_lib_error_set_handler", t.lib_error_set_handler)
        && module.resolve("snd_strerror", t.strerror)
        && module.resolve("snd_pcm_open", t.pcm_open)
        && module.resolve("snd_pcm_close", t.pcm_close)
        && module.resolve("snd_pcm_set_params", t.pcm_set_params)
        && module.resolve("snd_pcm_prepare", t.pcm_prepare)
        && module.resolve("snd_pcm_start", t.pcm_start)
        && module.resolve("snd_pcm_wait", t.pcm_wait)
        && module.resolve("snd_pcm_recover", t.pcm_recover)
        && module.resolve("snd_pcm_readi", t.pcm_readi)
        && module.resolve("snd_pcm_writei", t.pcm_writei)
        && module.resolve("snd_pcm_drop", t.pcm_drop)
        && module.resolve("snd_pcm_drain", t.pcm_drain)
        && module.resolve("snd_pcm_state", t.pcm_state)
        && module.resolve("snd_pcm_pause", t.pcm_pause)
        && module.resolve("snd_pcm_delay", t.pcm_delay)
        && module.resolve("snd_pcm_avail_update", t.pcm_avail_update)
        && module.resolve("snd_pcm_hw_params_sizeof", t.pcm_hw_params_sizeof)
        && module.resolve("snd_pcm_hw_params_any", t.pcm_hw_params_any)
        && module.resolve("snd_pcm_hw_params_current", t.pcm_hw_params_current)
        && module.resolve("snd_pcm_hw_params_can_pause", t.pcm_hw_params_can_pause)
        && module.resolve("snd_pcm_hw_params_set_access", t.pcm_hw_params_set_access)
        && module.resolve("snd_pcm_hw_params_set_format", t.pcm_hw_params_set_format)
        && module.resolve("snd_pcm_hw_params_set_channels", t.pcm_hw_params_set_channels)
        && module.resolve("snd_pcm_hw_params_set_rate_near", t.pcm_hw_params_set_rate_near)
        && module.resolve("snd_pcm_hw_params_set_period_size_near", t.pcm_hw_params_set_period_size_near)
        && module.resolve("snd_pcm_hw_params_set_buffer_size_near", t.pcm_hw_params_set_buffer_size_near)
        && module.resolve("snd_pcm_hw_params", t.pcm_hw_params);
}

const LoadedEntries<AlsaLibrary::Entries> &alsaLibraryLoad()
{
    // A function-local static is initialised once even when several threads arrive together; the
    // others wait until it is ready.
    static const LoadedEntries<AlsaLibrary::Entries> library(
        [](SharedModule &module) {
            return module.loadSystemLibrary(QStringLiteral("Libraries/asound"), QStringLiteral("libasound.so.2"));
        },
        alsaLibraryResolve, "[sound] no sound devices:");
    return library;
}

}

namespace AlsaLibrary {

const Entries *entries()
{
    return alsaLibraryLoad().entries();
}

QString failure()
{
    return alsaLibraryLoad().failure();
}

}
