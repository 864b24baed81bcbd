#ifndef WEBVIEWLIBRARY_H
#define WEBVIEWLIBRARY_H

#include "webentry/WebEntry.h"

#include <QString>

class QUrl;
class QWebView;
class QWidget;

// QtWebKit brings thirty libraries of its own and half the relocations of a start. The
// program does not link it: the module WebEntry, which does, is loaded the first time a
// web view is made and stays loaded (its views live on). Where the module cannot be
// loaded, a view is a label that says so, and the calls below leave it alone.
class WebViewLibrary
{
public:
    // A web view in parent (options: WebEntryOption bits), or the label standing in.
    static QWidget *create(QWidget *parent, int options = WebEntryFullView);
    // The web view a widget made by create() is; null for the label, null, or when no
    // view could be made.
    static QWebView *viewOf(QWidget *widget);

    static void setUrl(QWidget *view, const QUrl &url);
    static void load(QWidget *view, const QUrl &url);
    static void setHtml(QWidget *view, const QString &html);
    static void stop(QWidget *view);

    // Loads the module on the first call; whether its entry points are all there.
    static bool available();
    // What the label standing in for a view says.
    static QString missingText();
};

#endif
