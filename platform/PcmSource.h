#ifndef PCMSOURCE_H
#define PCMSOURCE_H

#include <QString>

// Where captured sound comes from: 16-bit signed little-endian stereo at 44100 frames a
// second. A source may answer faster than real time; the wave-in device paces it.
class PcmSource
{
public:
    static const int SampleRate = 44100;
    static const int Channels = 2;
    static const int BytesPerFrame = 4;

    virtual ~PcmSource() = default;
    // False with a reason when the device cannot be had.
    virtual bool open(QString *error) = 0;
    virtual void start() = 0;
    // Up to frames frames into buffer; 0 when nothing came within a short wait, −1 on a
    // failure the source cannot recover from.
    virtual int read(char *buffer, int frames) = 0;
    // Drops what is pending; start() runs it again.
    virtual void stop() = 0;
    virtual void close() = 0;
};

#endif
