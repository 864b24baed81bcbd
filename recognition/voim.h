#ifndef VOIM_H
#define VOIM_H

// The handwriting text input library: strokes in, characters out. Each handle belongs
// to the thread that created the engine, and the notification callback runs on that
// thread, from its event loop, never from inside a call of this library.

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct voim_Engine voim_Engine;
typedef struct voim_LanguageManager voim_LanguageManager;
typedef struct voim_Recognizer voim_Recognizer;
typedef struct voim_Language voim_Language;
typedef struct voim_Result voim_Result;

// One engine property; a list of them ends with a pair whose name is null.
typedef struct voim_Property
{
    char *name;
    char *value;
} voim_Property;

// Notification codes: the recogniser starts afresh (after a commit), a new result is
// ready, the recogniser has caught up with every stroke it was given.
enum {
    VOIM_NOTIFY_RESET = 4,
    VOIM_NOTIFY_RESULT = 6,
    VOIM_NOTIFY_IDLE = 7
};

// Error codes of voim_getError.
enum {
    VOIM_OK = 0,
    VOIM_INVALID_ARGUMENT = 1,
    VOIM_IO_FAILURE = 2,
    VOIM_NO_SUCH_LANGUAGE = 3,
    VOIM_INVALID_STATE = 4,
    VOIM_INVALID_MODE = 5
};

typedef void (*voim_NotificationCallback)(voim_Engine *engine, voim_Recognizer *recognizer,
                                          int code, unsigned char *flag);

voim_Engine *voim_createEngine(const char *propertiesPath, const voim_Property *properties);
void voim_destroyEngine(voim_Engine *engine);
int voim_getError(voim_Engine *engine);
// The engine's property, or the default when it has none; valid while the engine lives.
const char *voim_getPropertyAsString(voim_Engine *engine, const char *name,
                                     const char *defaultValue);

voim_LanguageManager *voim_createLanguageManager(voim_Engine *engine, const char *propertiesPath,
                                                 int reserved);
void voim_destroyLanguageManager(voim_Engine *engine, voim_LanguageManager *manager);
void voim_refreshLanguageList(voim_Engine *engine, voim_LanguageManager *manager);
voim_Language *voim_getLanguage(voim_Engine *engine, voim_LanguageManager *manager,
                                const char *name);
void voim_destroyLanguage(voim_Engine *engine, voim_Language *language);

voim_Recognizer *voim_createRecognizer(voim_Engine *engine, voim_LanguageManager *manager,
                                       const char *propertiesPath, int reserved);
void voim_destroyRecognizer(voim_Engine *engine, voim_Recognizer *recognizer);
int voim_setNotificationCallback(voim_Engine *engine, voim_Recognizer *recognizer,
                                 voim_NotificationCallback callback, void *userData);
int voim_setMode(voim_Engine *engine, voim_Recognizer *recognizer, const char *language,
                 const char *mode);

// One stroke, points as floats with the given strides in floats.
int voim_addStroke(voim_Engine *engine, voim_Recognizer *recognizer, const float *x,
                   int xStride, const float *y, int yStride, int count);
// Ends the cycle: the strokes are forgotten and a reset notification follows.
void voim_commit(voim_Engine *engine, voim_Recognizer *recognizer);
// Drops recognition work still waiting; the strokes stay.
void voim_cancel(voim_Engine *engine, voim_Recognizer *recognizer);

// The newest result, owned by the recogniser and valid until its next result or commit.
voim_Result *voim_getResult(voim_Engine *engine, voim_Recognizer *recognizer, int reserved,
                            int best);
int voim_getItemCount(voim_Engine *engine, voim_Result *result);
int voim_getItemCandidateCount(voim_Engine *engine, voim_Result *result, int item);
// Writes the label as text of the encoding (only "UTF-8") with a closing NUL; with a null
// buffer answers the bytes needed; -1 on a bad argument or a buffer too small.
int voim_getItemCandidateLabel(voim_Engine *engine, voim_Result *result, int item,
                               int candidate, char *buffer, size_t size, const char *encoding);
int voim_getItemInkElementFirstStroke(voim_Engine *engine, voim_Result *result, int item,
                                      int element);
int voim_getItemInkElementLastStroke(voim_Engine *engine, voim_Result *result, int item,
                                     int element);

#ifdef __cplusplus
}
#endif

#endif
