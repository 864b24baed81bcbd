#include "main/WebViewLibrary.h"

#include "main/ModuleMissingLabel.h"
#include "platform/LoadedEntries.h"

#include <QCoreApplication>
#include <QDebug>
#include <QUrl>

namespace {

struct WebViewLibraryEntries
{
    WebEntryCreate create = nullptr;
    WebEntryView view = nullptr;
    WebEntrySetUrl setUrl = nullptr;
    WebEntryLoad load = nullptr;
    WebEntrySetHtml setHtml = nullptr;
    WebEntryStop stop = nullptr;
};

// The module where the installation says, else beside the program's own file (it is part
// of the program, wherever outside programs are looked for), else by its name the way the
// system finds libraries. Never unloaded: the views it made live on. A module without all
// its entry points counts as missing.
const WebViewLibraryEntries *webViewLibraryEntries()
{
    static const LoadedEntries<WebViewLibraryEntries> library(
        [](SharedModule &module) {
            return module.loadProgramModule(QStringLiteral("Libraries/WebEntry"), QStringLiteral("libWebEntry.so"));
        },
        [](const SharedModule &module, WebViewLibraryEntries &t) {
            return module.resolve("webEntryCreate", t.create) && module.resolve("webEntryView", t.view)
                && module.resolve("webEntrySetUrl", t.setUrl) && module.resolve("webEntryLoad", t.load)
                && module.resolve("webEntrySetHtml", t.setHtml) && module.resolve("webEntryStop", t.stop);
        },
        "[web] no web views:");
    return library.entries();
}

}

QWidget *WebViewLibrary::create(QWidget *parent, int options)
{
    if (const WebViewLibraryEntries *entries = webViewLibraryEntries())
        return entries->create(parent, options);
    return new ModuleMissingLabel(QStringLiteral("webViewMissing"), WebViewLibrary::missingText(), parent);
}

QWebView *WebViewLibrary::viewOf(QWidget *widget)
{
    // A widget that is not the module's own view asks nothing of the module.
    if (!widget || !widget->inherits("QWebView"))
        return nullptr;
    const WebViewLibraryEntries *entries = webViewLibraryEntries();
    return entries ? entries->view(widget) : nullptr;
}

void WebViewLibrary::setUrl(QWidget *view, const QUrl &url)
{
    if (viewOf(view))
        webViewLibraryEntries()->setUrl(view, url);
}

void WebViewLibrary::load(QWidget *view, const QUrl &url)
{
    if (viewOf(view))
        webViewLibraryEntries()->load(view, url);
}

void WebViewLibrary::setHtml(QWidget *view, const QString &html)
{
    if (viewOf(view))
        webViewLibraryEntries()->setHtml(view, html);
}

void WebViewLibrary::stop(QWidget *view)
{
    if (viewOf(view))
        webViewLibraryEntries()->stop(view);
}

bool WebViewLibrary::available()
{
    return webViewLibraryEntries() != nullptr;
}

QString WebViewLibrary::missingText()
{
    return QCoreApplication::translate("WebViewLibrary",
                                       "Web pages cannot be shown: the web module (libWebEntry.so) is "
                                       "missing or cannot be loaded.");
}
