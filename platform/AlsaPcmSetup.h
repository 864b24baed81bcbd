#ifndef ALSAPCMSETUP_H
#define ALSAPCMSETUP_H

#include <QString>

#include <alsa/asoundlib.h>

// Opening of an ALSA PCM for 16-bit interleaved samples in a queue of `periods` units of
// `unitBytes`, shared by the sound output and input. Null when the device is missing or
// refuses the format, or ALSA's library is missing (AlsaLibrary); ALSA's own error
// printing stays quiet.
snd_pcm_t *openAlsaPcm(const QString &device, snd_pcm_stream_t stream, int channels, int rate,
                       int unitBytes, int periods);

#endif
