/*
 * Wraps the handwriting library for the panel: hwrEngineInit creates the handles and registers
 * hwrNotify, then hwrSetModeAndCallback picks language and mode and hooks Ctrl+C to hwrCancel.
 * From then on results arrive through hwrNotify, which hands them to the stroke manager and posts
 * an event to the panel window. The ready and final flags are shared globals that a reset
 * notification clears. hwrEngineDestroy ends the cycle and leaves the handles empty.
 */
#include "items/HwrEngine.h"

#include "items/HWRMainWin.h"
#include "items/StrokeManage.h"
#include "platform/ConsoleCancel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QThread>

#include <cstdlib>
#include <cstring>
#include <string>

QPointer<QWidget> hwrPanelWindow;
bool hwrResultReady = false;
bool hwrResultFinal = false;
StrokeManage *hwrStrokeManage = nullptr;
int hwrConsoleInterrupted = 0;

namespace {

HwrCancelCallback s_hwrCancelCallback = nullptr;
HwrHandles *s_hwrCancelData = nullptr;

QByteArray hwrPropertiesPath(const QString &folder, const char *name)
{
    return QFile::encodeName(QDir::cleanPath(folder + QLatin1Char('/') + QLatin1String(name)));
}

bool hwrReadable(const QByteArray &path)
{
    QFile file(QFile::decodeName(path));
    return file.open(QIODevice::ReadOnly);
}

// Asks for the label twice: first with no buffer to learn the size, then to fill a string of that
// size. An item without a label, or a failed second call, gives an empty string.
std::string hwrLabel(voim_Engine *engine, voim_Result *result, int item, int candidate)
{
    const int size = voim_getItemCandidateLabel(engine, result, item, candidate, nullptr, 0,
                                                "UTF-8");
    if (size <= 0)
        return std::string();
    std::string label(size_t(size), '\0');
    if (voim_getItemCandidateLabel(engine, result, item, candidate, &label[0], label.size(),
                                   "UTF-8") <= 0)
        return std::string();
    // Cuts at the first NUL. A terminator left inside would end the joined text early once it is
    // read as a C string.
    label.resize(std::strlen(label.c_str()));
    return label;
}

char *hwrHeapText(const std::string &text)
{
    auto *copy = static_cast<char *>(std::malloc(text.size() + 1));
    if (copy)
        std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}
}

// Each stage tests the handle made by the one before, so the struct must come in with null
// handles.
bool hwrEngineInit(HwrHandles *handles, const QString &folder, PropertyList properties)
{
    if (!handles)
        return false;
    const QByteArray enginePath = hwrPropertiesPath(folder, "Engine.properties");
    const QByteArray managerPath = hwrPropertiesPath(folder, "LanguageManager.properties");
    const QByteArray recognizerPath = hwrPropertiesPath(folder, "Recognizer.properties");
    // Returns before anything is created, so the handles are untouched when either required file
    // cannot be opened.
    if (!hwrReadable(enginePath) || !hwrReadable(managerPath))
        return false;
    handles->engine = voim_createEngine(enginePath.constData(), properties);
    if (handles->engine)
        handles->languageManager = voim_createLanguageManager(handles->engine,
                                                              managerPath.constData(), 0);
    if (handles->languageManager) {
        // This file may be absent; the recogniser is then created with a null path.
        const bool optional = hwrReadable(recognizerPath);
        handles->recognizer = voim_createRecognizer(handles->engine, handles->languageManager,
                                                    optional ? recognizerPath.constData() : nullptr,
                                                    0);
    }
    if (handles->recognizer
        && voim_setNotificationCallback(handles->engine, handles->recognizer, hwrNotify, handles))
        return true;
    hwrEngineDestroy(handles);
    return false;
}

// Recogniser and language manager go before the engine, because their destroy calls take it. Null
// handles are skipped, which lets a half-finished init use this too, and the final reset makes a
// second call do nothing.
void hwrEngineDestroy(HwrHandles *handles)
{
    if (!handles)
        return;
    if (handles->recognizer)
        voim_destroyRecognizer(handles->engine, handles->recognizer);
    if (handles->languageManager)
        voim_destroyLanguageManager(handles->engine, handles->languageManager);
    if (handles->engine)
        voim_destroyEngine(handles->engine);
    *handles = HwrHandles();
}

void hwrCancel(HwrHandles *handles)
{
    if (handles && handles->engine && handles->recognizer)
        voim_cancel(handles->engine, handles->recognizer);
}

bool hwrSetModeAndCallback(HwrHandles *handles)
{
    if (!handles || !handles->engine || !handles->recognizer)
        return false;
    voim_refreshLanguageList(handles->engine, handles->languageManager);
    const std::string language = voim_getPropertyAsString(handles->engine, "lang", "en-US");
    // The language object serves only to prove that the language exists; it is released at once,
    // and the mode is set by name.
    voim_Language *found = voim_getLanguage(handles->engine, handles->languageManager,
                                            language.c_str());
    if (!found)
        return false;
    voim_destroyLanguage(handles->engine, found);
    const std::string mode = voim_getPropertyAsString(handles->engine, "mode", "text");
    installConsoleCancel(hwrCancel, handles);
    return voim_setMode(handles->engine, handles->recognizer, language.c_str(), mode.c_str());
}

void hwrNotify(voim_Engine *engine, voim_Recognizer *recognizer, int code, unsigned char *flag)
{
    // Only flags, the stroke manager's lists and a posted event: the panel lays out the
    // result in its own event handling.
    switch (code) {
    case VOIM_NOTIFY_RESET:
        hwrResultReady = false;
        hwrResultFinal = false;
        break;
    case VOIM_NOTIFY_RESULT: {
        // A null or zero flag means the notification is ignored, and hwrResultReady keeps its
        // value.
        if (!flag || !*flag)
            break;
        voim_Result *result = voim_getResult(engine, recognizer, 0, 1);
        if (hwrPanelWindow && hwrStrokeManage && result) {
            char *text = hwrResultText(engine, result);
            // The manager must take the result before it is asked for a stable index. fromUtf8
            // copies the text, so the buffer can be freed right after.
            hwrStrokeManage->takeResult(QString::fromUtf8(text ? text : ""), engine, result);
            std::free(text);
            const int index = hwrStrokeManage->stableResultIndex();
            // A negative index posts nothing to the panel.
            if (index >= 0)
                QCoreApplication::postEvent(hwrPanelWindow, new HwrResultEvent(index));
        }
        // Set even when there was no panel, manager or result to deliver to.
        hwrResultReady = true;
        break;
    }
    case VOIM_NOTIFY_IDLE:
        // Idle counts only after a result since the last reset; before that, recognition is left
        // running.
        if (flag && *flag && hwrResultReady) {
            voim_cancel(engine, recognizer);
            hwrResultFinal = true;
        }
        break;
    default:
        break;
    }
}

char *hwrCandidateLabels(voim_Engine *engine, voim_Result *result, int item)
{
    const int count = qMin(voim_getItemCandidateCount(engine, result, item), 4);
    std::string labels;
    for (int c = 0; c < count; ++c)
        labels += hwrLabel(engine, result, item, c);
    return hwrHeapText(labels);
}

char *hwrResultText(voim_Engine *engine, voim_Result *result)
{
    const int count = voim_getItemCount(engine, result);
    std::string text;
    for (int i = 0; i < count; ++i) {
        // Items without candidates add nothing, not even a gap, to the text.
        if (voim_getItemCandidateCount(engine, result, i) > 0)
            text += hwrLabel(engine, result, i, 0);
    }
    return hwrHeapText(text);
}

int sleepMicroseconds(unsigned count)
{
    // The division drops the remainder: 2500 sleeps 2 ms, and 999 does not sleep at all.
    if (count / 1000 > 0)
        QThread::msleep(count / 1000);
    return 0;
}

int installConsoleCancel(HwrCancelCallback callback, HwrHandles *userData)
{
    // Callback and data are stored before the handler is installed, so the first Ctrl+C already
    // finds them.
    s_hwrCancelCallback = callback;
    s_hwrCancelData = userData;
    hwrConsoleInterrupted = 0;
    return ConsoleCancel::install([] { consoleCtrlHandler(0); }) ? 0 : -1;
}

int removeConsoleCancel()
{
    // Cleared first, so a late event can no longer reach the handles; it would only set the
    // interrupted flag.
    s_hwrCancelCallback = nullptr;
    s_hwrCancelData = nullptr;
    return ConsoleCancel::remove() ? 0 : -1;
}

bool consoleCtrlHandler(int event)
{
    if (event != 0)
        return false;
    if (s_hwrCancelCallback)
        s_hwrCancelCallback(s_hwrCancelData);
    hwrConsoleInterrupted = 1;
    return true;
}
