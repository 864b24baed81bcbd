/*
 * Passes calls on QML views to a separately loaded module through a table of function pointers.
 * create() decides what the caller holds: a real view, or a label when the table is missing. The
 * other view calls first ask isView(), so callers can use either widget the same way and get a
 * neutral answer for the label. No Qt Quick type is named here, which keeps the program free of a
 * link to it.
 */
#include "main/QuickViewLibrary.h"

#include "main/ModuleMissingLabel.h"
#include "platform/LoadedEntries.h"

#include <QCoreApplication>
#include <QUrl>
#include <QVariant>

namespace {

// One pointer for each function the module exports; a new one must also be resolved below, or it
// stays null in a table that counts as complete.
struct QuickViewLibraryEntries
{
    QuickEntryCreate create = nullptr;
    QuickEntryIsView isView = nullptr;
    QuickEntrySetContextProperty setContextProperty = nullptr;
    QuickEntrySetSource setSource = nullptr;
    QuickEntryRootObject rootObject = nullptr;
    QuickEntryStatusOf status = nullptr;
    QuickEntryErrors errors = nullptr;
};

// The module where the installation says, else beside the program's own file, else by
// its name the way the system finds libraries. Never unloaded: the views it made live
// on. A module without all its entry points counts as missing.
const QuickViewLibraryEntries *quickViewLibraryEntries()
{
    static const LoadedEntries<QuickViewLibraryEntries> library(
        [](SharedModule &module) {
            return module.loadProgramModule(QStringLiteral("Libraries/QuickEntry"), QStringLiteral("libQuickEntry.so"));
        },
        [](const SharedModule &module, QuickViewLibraryEntries &t) {
            // The && stops at the first name not found, and the whole table is then refused, so
            // callers need not test single pointers.
            return module.resolve("quickEntryCreate", t.create) && module.resolve("quickEntryIsView", t.isView)
                && module.resolve("quickEntrySetContextProperty", t.setContextProperty)
                && module.resolve("quickEntrySetSource", t.setSource)
                && module.resolve("quickEntryRootObject", t.rootObject)
                && module.resolve("quickEntryStatusOf", t.status) && module.resolve("quickEntryErrors", t.errors);
        },
        "[qml] no QML lists:");
    return library.entries();
}

}

QWidget *QuickViewLibrary::create(QWidget *parent, int options)
{
    if (const QuickViewLibraryEntries *entries = quickViewLibraryEntries())
        return entries->create(parent, options);
    // The label takes no options, and belongs to parent just as a child widget does.
    return new ModuleMissingLabel(QStringLiteral("quickViewMissing"), QuickViewLibrary::missingText(), parent);
}

// The class is compared by name, which needs no Qt Quick header. Null, the label and other widgets
// are turned away before the module is asked for, so such a call does not load it.
bool QuickViewLibrary::isView(QWidget *widget)
{
    // A widget that is not the module's own view asks nothing of the module.
    if (!widget || !widget->inherits("QQuickWidget"))
        return false;
    const QuickViewLibraryEntries *entries = quickViewLibraryEntries();
    return entries && entries->isView(widget);
}

void QuickViewLibrary::setContextProperty(QWidget *view, const QString &name, const QVariant &value)
{
    // isView() is true only when the table exists, so it can be used here without another null
    // test; the calls below rely on the same.
    if (isView(view))
        quickViewLibraryEntries()->setContextProperty(view, name, value);
}

void QuickViewLibrary::setSource(QWidget *view, const QUrl &url)
{
    if (isView(view))
        quickViewLibraryEntries()->setSource(view, url);
}

QObject *QuickViewLibrary::rootObject(QWidget *view)
{
    return isView(view) ? quickViewLibraryEntries()->rootObject(view) : nullptr;
}

int QuickViewLibrary::status(QWidget *view)
{
    // The label reports the same status as a view with no source, not an error.
    return isView(view) ? quickViewLibraryEntries()->status(view) : int(QuickEntryNull);
}

QStringList QuickViewLibrary::errors(QWidget *view)
{
    // The module fills the caller's list through a pointer; for the label it stays empty.
    QStringList found;
    if (isView(view))
        quickViewLibraryEntries()->errors(view, &found);
    return found;
}

bool QuickViewLibrary::available()
{
    return quickViewLibraryEntries() != nullptr;
}

QString QuickViewLibrary::missingText()
{
    return QCoreApplication::translate("QuickViewLibrary",
                                       "This list cannot be shown: the list module (libQuickEntry.so) is "
                                       "missing or cannot be loaded.");
}
