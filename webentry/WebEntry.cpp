// The web views' plain entry points, in a small module of their own: the desktop loads
// this module (and with it QtWebKit, GStreamer and the rest they need) the first time a
// web page is shown, not at start.
#include "webentry/WebEntry.h"

#include <QUrl>
#include <QWebFrame>
#include <QWebPage>
#include <QWebSettings>
#include <QWebView>

#include <type_traits>

#define WEBENTRY_EXPORT extern "C" __attribute__((visibility("default")))

WEBENTRY_EXPORT QWidget *webEntryCreate(QWidget *parent, int options)
{
    auto *view = new QWebView(parent);
    QWebSettings *settings = view->settings();
    if (options & WebEntryNoJavaScript)
        settings->setAttribute(QWebSettings::JavascriptEnabled, false);
    if (options & WebEntryNoPlugins)
        settings->setAttribute(QWebSettings::PluginsEnabled, false);
    if (options & WebEntryNoScrollBars) {
        QWebFrame *frame = view->page()->mainFrame();
        frame->setScrollBarPolicy(Qt::Horizontal, Qt::ScrollBarAlwaysOff);
        frame->setScrollBarPolicy(Qt::Vertical, Qt::ScrollBarAlwaysOff);
    }
    return view;
}

WEBENTRY_EXPORT QWebView *webEntryView(QWidget *widget)
{
    return qobject_cast<QWebView *>(widget);
}

WEBENTRY_EXPORT void webEntrySetUrl(QWidget *widget, const QUrl &url)
{
    if (auto *view = qobject_cast<QWebView *>(widget))
        view->setUrl(url);
}

WEBENTRY_EXPORT void webEntryLoad(QWidget *widget, const QUrl &url)
{
    if (auto *view = qobject_cast<QWebView *>(widget))
        view->load(url);
}

WEBENTRY_EXPORT void webEntrySetHtml(QWidget *widget, const QString &html)
{
    if (auto *view = qobject_cast<QWebView *>(widget))
        view->setHtml(html);
}

WEBENTRY_EXPORT void webEntryStop(QWidget *widget)
{
    if (auto *view = qobject_cast<QWebView *>(widget))
        view->stop();
}

// The desktop calls these through the types it was built with.
static_assert(std::is_same<decltype(&webEntryCreate), WebEntryCreate>::value, "webEntryCreate");
static_assert(std::is_same<decltype(&webEntryView), WebEntryView>::value, "webEntryView");
static_assert(std::is_same<decltype(&webEntrySetUrl), WebEntrySetUrl>::value, "webEntrySetUrl");
static_assert(std::is_same<decltype(&webEntryLoad), WebEntryLoad>::value, "webEntryLoad");
static_assert(std::is_same<decltype(&webEntrySetHtml), WebEntrySetHtml>::value, "webEntrySetHtml");
static_assert(std::is_same<decltype(&webEntryStop), WebEntryStop>::value, "webEntryStop");
