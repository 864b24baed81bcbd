#include "main/QuickViewLibrary.h"

#include "main/ModuleMissingLabel.h"
#include "platform/SharedModule.h"

#include <QCoreApplication>
#include <QDebug>
#include <QUrl>
#include <QVariant>

namespace {

struct QuickViewLibraryEntries
{
    QuickEntryCreate create = nullptr;
    QuickEntryIsView isView = nullptr;
    QuickEntrySetContextProperty setContextProperty = nullptr;
    QuickEntrySetSource setSource = nullptr;
    QuickEntryRootObject rootObject = nullptr;
    QuickEntryStatusOf status = nullptr;
    QuickEntryErrors errors = nullptr;
    bool loaded() const
    {
        return create && isView && setContextProperty && setSource && rootObject && status && errors;
    }
};

template<typename Function>
void quickViewLibraryResolve(const SharedModule &module, const char *symbol, Function *entry)
{
    *entry = reinterpret_cast<Function>(module.resolve(symbol));
    if (!*entry)
        qWarning() << "[qml] no entry point" << symbol << "in" << module.fileName();
}

// The module where the installation says, else beside the program's own file, else by
// its name the way the system finds libraries. Never unloaded: the views it made live
// on. A module without all its entry points counts as missing.
const QuickViewLibraryEntries &quickViewLibraryEntries()
{
    static const QuickViewLibraryEntries table = [] {
        QuickViewLibraryEntries t;
        static SharedModule module;
        if (!module.loadProgramModule(QStringLiteral("Libraries/QuickEntry"), QStringLiteral("libQuickEntry.so"))) {
            qWarning().noquote() << "[qml] no QML lists:" << module.errorString();
            return t;
        }
        quickViewLibraryResolve(module, "quickEntryCreate", &t.create);
        quickViewLibraryResolve(module, "quickEntryIsView", &t.isView);
        quickViewLibraryResolve(module, "quickEntrySetContextProperty", &t.setContextProperty);
        quickViewLibraryResolve(module, "quickEntrySetSource", &t.setSource);
        quickViewLibraryResolve(module, "quickEntryRootObject", &t.rootObject);
        quickViewLibraryResolve(module, "quickEntryStatusOf", &t.status);
        quickViewLibraryResolve(module, "quickEntryErrors", &t.errors);
        if (!t.loaded())
            t = QuickViewLibraryEntries();
        return t;
    }();
    return table;
}

}

QWidget *QuickViewLibrary::create(QWidget *parent, int options)
{
    const QuickViewLibraryEntries &entries = quickViewLibraryEntries();
    if (entries.loaded())
        return entries.create(parent, options);
    return new ModuleMissingLabel(QStringLiteral("quickViewMissing"), QuickViewLibrary::missingText(), parent);
}

bool QuickViewLibrary::isView(QWidget *widget)
{
    // A widget that is not the module's own view asks nothing of the module.
    if (!widget || !widget->inherits("QQuickWidget"))
        return false;
    const QuickViewLibraryEntries &entries = quickViewLibraryEntries();
    return entries.loaded() && entries.isView(widget);
}

void QuickViewLibrary::setContextProperty(QWidget *view, const QString &name, const QVariant &value)
{
    if (isView(view))
        quickViewLibraryEntries().setContextProperty(view, name, value);
}

void QuickViewLibrary::setSource(QWidget *view, const QUrl &url)
{
    if (isView(view))
        quickViewLibraryEntries().setSource(view, url);
}

QObject *QuickViewLibrary::rootObject(QWidget *view)
{
    return isView(view) ? quickViewLibraryEntries().rootObject(view) : nullptr;
}

int QuickViewLibrary::status(QWidget *view)
{
    return isView(view) ? quickViewLibraryEntries().status(view) : int(QuickEntryNull);
}

QStringList QuickViewLibrary::errors(QWidget *view)
{
    QStringList found;
    if (isView(view))
        quickViewLibraryEntries().errors(view, &found);
    return found;
}

bool QuickViewLibrary::available()
{
    return quickViewLibraryEntries().loaded();
}

QString QuickViewLibrary::missingText()
{
    return QCoreApplication::translate("QuickViewLibrary",
                                       "This list cannot be shown: the list module (libQuickEntry.so) is "
                                       "missing or cannot be loaded.");
}
