#ifndef AUDIODEVICE_H
#define AUDIODEVICE_H

#include "platform/PcmInput.h"
#include "platform/PcmOutput.h"

#include <QByteArray>

// The lesson reader's sound in and out: byte-oriented PCM through the ALSA device of the
// setting "AudioDevice", in eight 4096-byte units each way. Only 16-bit samples are
// carried; every caller asks for them.
class AudioDevice
{
public:
    static constexpr int BlockBytes = 4096;
    static constexpr int Blocks = 8;

    // deviceName empty: the installation setting "AudioDevice".
    explicit AudioDevice(const QString &deviceName = QString());

    QString deviceName() const { return m_output.deviceName(); }

    // Output side.
    int open(int rate, int channels, int bits);
    // Plays out what is queued (an unfinished last frame padded with silence) and closes;
    // close(false) drops the queue.
    void close(bool drain = true);
    bool isOpen() const { return m_output.isOpen(); }
    int freeBytes() const;
    // Blocks until the device took the bytes; a trailing part of a frame waits for the
    // next write or for the closing pad.
    int write(const char *bytes, int n);
    float queuedSeconds() const;
    void pause();
    void restart();

    // Input side.
    int openInput(int rate, int channels, int bits);
    void closeInput();
    bool isInputOpen() const { return m_input.isOpen(); }
    int pendingBytes() const;
    // Blocks until n bytes were captured; returns the bytes delivered.
    int read(char *destination, int n);

private:
    bool writeFrames(const char *bytes, int n);

    PcmOutput m_output;
    PcmInput m_input;
    QByteArray m_partial;   // bytes of an output frame not yet whole
    QByteArray m_inLeft;    // captured bytes of a frame only partly delivered
    int m_outFrameBytes = 0;
    int m_inFrameBytes = 0;
};

#endif
