#ifndef ALSALIBRARY_H
#define ALSALIBRARY_H

#include <QString>

#include <alsa/asoundlib.h>

// ALSA is needed only once a sound plays or a recording starts, never to show the first
// window. The program does not link it: the first device opened loads the library (from
// any thread) and it stays loaded. Where it cannot be loaded, entries() is null, the
// reason is logged once, and no device opens. A device that is open implies the entries.
namespace AlsaLibrary {

struct Entries
{
    decltype(&::snd_lib_error_set_handler) lib_error_set_handler = nullptr;
    decltype(&::snd_strerror) strerror = nullptr;
    decltype(&::snd_pcm_open) pcm_open = nullptr;
    decltype(&::snd_pcm_close) pcm_close = nullptr;
    decltype(&::snd_pcm_set_params) pcm_set_params = nullptr;
    decltype(&::snd_pcm_prepare) pcm_prepare = nullptr;
    decltype(&::snd_pcm_start) pcm_start = nullptr;
    decltype(&::snd_pcm_wait) pcm_wait = nullptr;
    decltype(&::snd_pcm_recover) pcm_recover = nullptr;
    decltype(&::snd_pcm_readi) pcm_readi = nullptr;
    decltype(&::snd_pcm_writei) pcm_writei = nullptr;
    decltype(&::snd_pcm_drop) pcm_drop = nullptr;
    decltype(&::snd_pcm_drain) pcm_drain = nullptr;
    decltype(&::snd_pcm_state) pcm_state = nullptr;
    decltype(&::snd_pcm_pause) pcm_pause = nullptr;
    decltype(&::snd_pcm_delay) pcm_delay = nullptr;
    decltype(&::snd_pcm_avail_update) pcm_avail_update = nullptr;
    decltype(&::snd_pcm_hw_params_sizeof) pcm_hw_params_sizeof = nullptr;
    decltype(&::snd_pcm_hw_params_any) pcm_hw_params_any = nullptr;
    decltype(&::snd_pcm_hw_params_current) pcm_hw_params_current = nullptr;
    decltype(&::snd_pcm_hw_params_can_pause) pcm_hw_params_can_pause = nullptr;
    decltype(&::snd_pcm_hw_params_set_access) pcm_hw_params_set_access = nullptr;
    decltype(&::snd_pcm_hw_params_set_format) pcm_hw_params_set_format = nullptr;
    decltype(&::snd_pcm_hw_params_set_channels) pcm_hw_params_set_channels = nullptr;
    decltype(&::snd_pcm_hw_params_set_rate_near) pcm_hw_params_set_rate_near = nullptr;
    decltype(&::snd_pcm_hw_params_set_period_size_near) pcm_hw_params_set_period_size_near = nullptr;
    decltype(&::snd_pcm_hw_params_set_buffer_size_near) pcm_hw_params_set_buffer_size_near = nullptr;
    decltype(&::snd_pcm_hw_params) pcm_hw_params = nullptr;
};

// The entry points, loading the library on the first call; null where it is missing.
const Entries *entries();
QString failure();
// The entries behind a device that is open.
inline const Entries &opened()
{
    return *entries();
}

}

#endif
