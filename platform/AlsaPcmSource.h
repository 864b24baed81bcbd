/*
 * Declares the ALSA recording source, which closes its device on destruction.
 */
#ifndef ALSAPCMSOURCE_H
#define ALSAPCMSOURCE_H

#include "platform/PcmSource.h"

// ALSA's snd_pcm_t is a typedef of this struct, so its header isn't needed here.
struct _snd_pcm;

// An ALSA capture device by name ("default", "hw:1", "null").
class AlsaPcmSource : public PcmSource
{
public:
    explicit AlsaPcmSource(const QString &deviceName);
    ~AlsaPcmSource() override;

    bool open(QString *error) override;
    void start() override;
    int read(char *buffer, int frames) override;
    void stop() override;
    void close() override;

private:
    QString m_deviceName;
    // Null while closed.
    _snd_pcm *m_pcm = nullptr;
};

#endif
