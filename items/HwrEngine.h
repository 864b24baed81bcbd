#ifndef HWRENGINE_H
#define HWRENGINE_H

#include "items/HwrHandles.h"
#include "items/PropertyList.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class StrokeManage;

// The handwriting panel's glue around the handwriting library, and the state its
// notification shares with the panel. Everything here runs on the GUI thread.

// The panel's window, found again at every pen press; target of the result event.
extern QPointer<QWidget> hwrPanelWindow;
// A result arrived since the last reset notification.
extern bool hwrResultReady;
// The recogniser caught up after a result and was cancelled.
extern bool hwrResultFinal;
extern StrokeManage *hwrStrokeManage;

// Creates engine, language manager and recogniser from the folder's property files and
// sets the notification; on any failure undoes what was made and answers false.
bool hwrEngineInit(HwrHandles *handles, const QString &folder, PropertyList properties);
void hwrEngineDestroy(HwrHandles *handles);
void hwrCancel(HwrHandles *handles);
bool hwrSetModeAndCallback(HwrHandles *handles);
void hwrNotify(voim_Engine *engine, voim_Recognizer *recognizer, int code, unsigned char *flag);

// Heap UTF-8 texts for free(): the labels of an item's first four candidates run
// together; candidate 0 of every item run together. Null when storage fails.
char *hwrCandidateLabels(voim_Engine *engine, voim_Result *result, int item);
char *hwrResultText(voim_Engine *engine, voim_Result *result);

// Sleeps count / 1000 whole milliseconds; answers 0.
int sleepMicroseconds(unsigned count);

// Ctrl+C at the console runs the callback on the GUI thread (see ConsoleCancel).
typedef void (*HwrCancelCallback)(HwrHandles *handles);
int installConsoleCancel(HwrCancelCallback callback, HwrHandles *userData);
int removeConsoleCancel();
// The console event: 0 (Ctrl+C) runs the callback and answers true; others false.
bool consoleCtrlHandler(int event);
// Set when Ctrl+C reached the handler since the last install.
extern int hwrConsoleInterrupted;

#endif
