#ifndef WEBENTRY_H
#define WEBENTRY_H

// What the desktop and the web module agree on: the module's entry points by name and
// type, and the bits that say what a new view may do. The desktop reaches the views only
// through these; only the module links QtWebKit.

class QString;
class QUrl;
class QWebView;
class QWidget;

enum WebEntryOption {
    WebEntryFullView = 0,
    WebEntryNoJavaScript = 1,
    WebEntryNoPlugins = 2,
    WebEntryNoScrollBars = 4,
};

extern "C" {
// A new web view in parent, its settings from the option bits.
typedef QWidget *(*WebEntryCreate)(QWidget *parent, int options);
// The view a widget is; null for any other widget.
typedef QWebView *(*WebEntryView)(QWidget *widget);
// Sets the address the view shows (its url() says so at once) and loads it.
typedef void (*WebEntrySetUrl)(QWidget *view, const QUrl &url);
// Loads an address; the view's url() changes once the page arrives.
typedef void (*WebEntryLoad)(QWidget *view, const QUrl &url);
typedef void (*WebEntrySetHtml)(QWidget *view, const QString &html);
typedef void (*WebEntryStop)(QWidget *view);
}

#endif
