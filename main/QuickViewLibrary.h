#ifndef QUICKVIEWLIBRARY_H
#define QUICKVIEWLIBRARY_H

#include "quickentry/QuickEntry.h"

#include <QString>
#include <QStringList>

class QObject;
class QUrl;
class QVariant;
class QWidget;

// Qt Quick, Qt Qml and their models cost a start some ten milliseconds of loading and
// relocating before main(), for two lists no first window shows. The program does not
// link them: the module QuickEntry, which does, is loaded the first time a QML view is
// made and stays loaded (its views live on). Where the module cannot be loaded, a view
// is a label that says so, and the calls below leave it alone.
class QuickViewLibrary
{
public:
    // A QML view in parent (options: QuickEntryOption bits), or the label standing in.
    static QWidget *create(QWidget *parent, int options = QuickEntryPlain);
    // Whether a widget made by create() is a QML view; false for the label and null.
    static bool isView(QWidget *widget);

    static void setContextProperty(QWidget *view, const QString &name, const QVariant &value);
    static void setSource(QWidget *view, const QUrl &url);
    // The document's root item once the source is loaded; null before, on errors and for
    // the label.
    static QObject *rootObject(QWidget *view);
    // A QuickEntryStatus; QuickEntryNull for the label.
    static int status(QWidget *view);
    static QStringList errors(QWidget *view);

    // Loads the module on the first call; whether its entry points are all there.
    static bool available();
    // What the label standing in for a view says.
    static QString missingText();
};

#endif
