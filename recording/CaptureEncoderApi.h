#ifndef CAPTUREENCODERAPI_H
#define CAPTUREENCODERAPI_H

/* The interface between the capture engine and the encoder library "mplayer.dll":
   the library exports set_video_pfunc and xvid_task; the engine hands it nine values,
   eight callbacks and a pointer to the capture mode. Plain C, native sizes. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A block of captured sound, laid out as the classic wave header. */
typedef struct AudioBlock
{
    char *data;                /* 9216 bytes owned by the block */
    uint32_t bufferLength;     /* 9216 */
    uint32_t bytesRecorded;    /* valid bytes at the start of data, 1 to 9216 */
    uintptr_t user;            /* 0 */
    uint32_t flags;            /* 0 */
    uint32_t loops;            /* 1 */
    struct AudioBlock *next;   /* the next block of the list, or none */
    uintptr_t reserved;        /* 0 */
} AudioBlock;

enum {
    CaptureBlockBytes = 9216,
    CaptureFrameFormatBgrx = 2,   /* 32-bit blue, green, red, unused; rows top first */
    CaptureVideoRun = 1,
    CaptureVideoStop = 2,
    CaptureVideoPause = 3,
    CaptureVideoResume = 4
};

typedef int (*CaptureParamsFn)(int *bitRate, int *width, int *height, int *rateNumerator,
                               int *rateDenominator, int *framePeriod);
typedef unsigned char *(*CaptureGrabFn)(int *width, int *height, int *format);
typedef AudioBlock *(*CaptureFetchAudioFn)(void);
typedef void (*CaptureFreeAudioFn)(AudioBlock *first);
typedef void (*CaptureLogFn)(const char *format, ...);
typedef void (*CaptureSetPauseAckFn)(int ignored, int value);
typedef int (*CaptureVideoStateFn)(void);
typedef int (*CaptureAudioPresentFn)(void);

typedef int (*CaptureSetVideoPfuncFn)(CaptureParamsFn params, CaptureGrabFn grab,
                                      CaptureFetchAudioFn fetchAudio, CaptureFreeAudioFn freeAudio,
                                      int *captureMode, CaptureLogFn log,
                                      CaptureSetPauseAckFn setPauseAck, CaptureVideoStateFn videoState,
                                      CaptureAudioPresentFn audioPresent);
typedef int (*CaptureXvidTaskFn)(const char *fileName);

#ifdef __cplusplus
}
#endif

#endif
