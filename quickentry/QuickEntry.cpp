// The QML views' plain entry points, in a small module of their own: the program loads
// this module (and with it Qt Quick, Qt Qml and their models) the first time a QML list
// is made, not at start.
#include "quickentry/QuickEntry.h"

#include <QQmlContext>
#include <QQmlError>
#include <QQuickItem>
#include <QQuickWidget>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <type_traits>

// C linkage keeps the names unmangled for lookup at run time, and default visibility exports them
// even in a build that hides symbols.
#define QUICKENTRY_EXPORT extern "C" __attribute__((visibility("default")))

// The view is returned as a plain QWidget, so callers need no Qt Quick types. A parent owns it;
// without one the caller must delete it.
QUICKENTRY_EXPORT QWidget *quickEntryCreate(QWidget *parent, int options)
{
    auto *view = new QQuickWidget(parent);
    if (options & QuickEntrySizeRootToView)
        view->setResizeMode(QQuickWidget::SizeRootObjectToView);
    if (options & QuickEntryTransparent) {
        // A QQuickWidget shows what lies beneath it only with this attribute and a transparent
        // clear colour together.
        view->setAttribute(Qt::WA_AlwaysStackOnTop);
        view->setClearColor(Qt::transparent);
    }
    return view;
}

// The other functions make the same cast themselves, so a null or foreign widget is harmless to
// them.
QUICKENTRY_EXPORT bool quickEntryIsView(QWidget *widget)
{
    return qobject_cast<QQuickWidget *>(widget) != nullptr;
}

// Best called before quickEntrySetSource, so that bindings find the name when they are first
// evaluated.
QUICKENTRY_EXPORT void quickEntrySetContextProperty(QWidget *widget, const QString &name, const QVariant &value)
{
    if (auto *view = qobject_cast<QQuickWidget *>(widget))
        view->rootContext()->setContextProperty(name, value);
}

QUICKENTRY_EXPORT void quickEntrySetSource(QWidget *widget, const QUrl &url)
{
    if (auto *view = qobject_cast<QQuickWidget *>(widget))
        view->setSource(url);
}

// Null until a source has loaded, and for a widget that is no view. The view keeps ownership of
// the object.
QUICKENTRY_EXPORT QObject *quickEntryRootObject(QWidget *widget)
{
    auto *view = qobject_cast<QQuickWidget *>(widget);
    return view ? view->rootObject() : nullptr;
}

// A widget that is no view reports the same state as a view without a source.
QUICKENTRY_EXPORT int quickEntryStatusOf(QWidget *widget)
{
    auto *view = qobject_cast<QQuickWidget *>(widget);
    return view ? int(view->status()) : int(QuickEntryNull);
}

QUICKENTRY_EXPORT void quickEntryErrors(QWidget *widget, QStringList *errors)
{
    // Cleared even for a widget that is no view, so the caller does not read messages from an
    // earlier call.
    errors->clear();
    if (auto *view = qobject_cast<QQuickWidget *>(widget)) {
        for (const QQmlError &error : view->errors())
            errors->append(error.toString());
    }
}

// The program calls these through the types it was built with.
static_assert(std::is_same<decltype(&quickEntryCreate), QuickEntryCreate>::value, "quickEntryCreate");
// A function looked up by name carries no type, so a changed signature would otherwise surface
// only as a bad call at run time.
static_assert(std::is_same<decltype(&quickEntryIsView), QuickEntryIsView>::value, "quickEntryIsView");
static_assert(std::is_same<decltype(&quickEntrySetContextProperty), QuickEntrySetContextProperty>::value,
              "quickEntrySetContextProperty");
static_assert(std::is_same<decltype(&quickEntrySetSource), QuickEntrySetSource>::value, "quickEntrySetSource");
static_assert(std::is_same<decltype(&quickEntryRootObject), QuickEntryRootObject>::value, "quickEntryRootObject");
static_assert(std::is_same<decltype(&quickEntryStatusOf), QuickEntryStatusOf>::value, "quickEntryStatusOf");
static_assert(std::is_same<decltype(&quickEntryErrors), QuickEntryErrors>::value, "quickEntryErrors");
// quickEntryStatusOf passes the number through unchanged, which is right only while both enums
// agree.
static_assert(int(QQuickWidget::Null) == QuickEntryNull && int(QQuickWidget::Ready) == QuickEntryReady
                  && int(QQuickWidget::Loading) == QuickEntryLoading && int(QQuickWidget::Error) == QuickEntryError,
              "the states differ from Qt Quick's");
