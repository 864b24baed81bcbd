#ifndef PCMCAPTURE_H
#define PCMCAPTURE_H

#include "platform/WaveInDevice.h"
#include "recording/CaptureEncoderApi.h"

#include <atomic>

struct CaptureHandOver;

// Whether sound is recorded; cleared for the rest of the run when no device opens.
extern std::atomic<bool> audioPresentFlag;

// The microphone of a recording: runs on the engine's audio thread, keeps a ring of
// device buffers and hands the sound to the encoder as a queue of AudioBlocks. The
// recorder pauses, resumes and stops it through the control state.
class PcmCapture
{
public:
    static const int RingEntries = 4000;
    static const int BufferBytes = CaptureBlockBytes;
    enum ControlState { Run = 0, Stop = 1, Pause = 2, Continue = 3, FinishAfterPause = 4 };

    // Every wait has a bound; a side that stops answering ends the capture instead.
    struct Waits
    {
        int deviceMs = 5000;        // device open and close
        int buffersBackMs = 5000;   // all buffers back after a reset
        int requestMs = 5000;       // a pause or continue request answered
        int goAheadMs = 10000;      // the encoder's first audio fetch
    };
    static Waits &waits();

    // The audio thread's body; answers 0.
    static int run(CaptureHandOver &handOver);
    // False when the audio thread did not answer in time.
    static bool requestPause();
    static bool requestContinue();
    static void requestStop();
    static void waveInCallback(WaveInDevice::Message message);

    // The queue, guarded by "PCM_BUFFER": taken whole by the encoder, freed by it.
    static AudioBlock *takeQueue();
    static void freeBlocks(AudioBlock *first);
    static void freeQueue();

    // Whether an audio thread is inside run().
    static bool running();
    static int controlState();
    static int pausedMark();
    static int writePosition();
    static int readPosition();

private:
    static bool openDevice();
    static bool queueBuffers();
    static void takeBuffer();
    static void enqueueBlock(const char *data, quint32 length);
    static void pauseDevice();
    static bool waitAllReturned();
    static void releaseBuffers();
    static void resumeDevice();
    static void stopDevice();
    static void closeAfterPause();
    static void closeDevice();
    static void setPausedMark(int value);
    static bool waitDeviceState(int state);
};

#endif
