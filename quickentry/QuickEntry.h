#ifndef QUICKENTRY_H
#define QUICKENTRY_H

// What the program and the Qt Quick module agree on: the module's entry points by name
// and type, the bits that set a new view up and the states a view's source goes
// through. The program reaches its QML views only through these; only the module links
// Qt Quick and Qt Qml.

class QObject;
class QString;
class QStringList;
class QUrl;
class QVariant;
class QWidget;

enum QuickEntryOption {
    QuickEntryPlain = 0,
    // The root item takes the view's size, not the other way round.
    QuickEntrySizeRootToView = 1,
    // Cleared to transparent and drawn over its siblings: the widgets under it show
    // through where QML draws nothing.
    QuickEntryTransparent = 2,
};

// The states of a view's source, in the order and with the values Qt Quick gives them.
enum QuickEntryStatus {
    QuickEntryNull = 0,
    QuickEntryReady = 1,
    QuickEntryLoading = 2,
    QuickEntryError = 3,
};

extern "C" {
// A new QML view in parent, set up from the option bits.
typedef QWidget *(*QuickEntryCreate)(QWidget *parent, int options);
// Whether a widget is a view this module made.
typedef bool (*QuickEntryIsView)(QWidget *widget);
// A name QML reads in the view's root context; a QObject travels as a QObject *.
typedef void (*QuickEntrySetContextProperty)(QWidget *view, const QString &name, const QVariant &value);
// Loads the QML document; a local or resource one is ready on return.
typedef void (*QuickEntrySetSource)(QWidget *view, const QUrl &url);
typedef QObject *(*QuickEntryRootObject)(QWidget *view);
typedef int (*QuickEntryStatusOf)(QWidget *view);
// The loading errors, each as Qt Quick words it (file, line and text).
typedef void (*QuickEntryErrors)(QWidget *view, QStringList *errors);
}

#endif
