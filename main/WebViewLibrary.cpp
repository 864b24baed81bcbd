#include "main/WebViewLibrary.h"

#include "main/ModuleMissingLabel.h"
#include "platform/SharedModule.h"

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
    bool loaded() const { return create && view && setUrl && load && setHtml && stop; }
};

template<typename Function>
void webViewLibraryResolve(const SharedModule &module, const char *symbol, Function *entry)
{
    *entry = reinterpret_cast<Function>(module.resolve(symbol));
    if (!*entry)
        qWarning() << "[web] no entry point" << symbol << "in" << module.fileName();
}

// The module where the installation says, else beside the program's own file (it is part
// of the program, wherever outside programs are looked for), else by its name the way the
// system finds libraries. Never unloaded: the views it made live on. A module without all
// its entry points counts as missing.
const WebViewLibraryEntries &webViewLibraryEntries()
{
    static const WebViewLibraryEntries table = [] {
        WebViewLibraryEntries t;
        static SharedModule module;
        if (!module.loadProgramModule(QStringLiteral("Libraries/WebEntry"), QStringLiteral("libWebEntry.so"))) {
            qWarning().noquote() << "[web] no web views:" << module.errorString();
            return t;
        }
        webViewLibraryResolve(module, "webEntryCreate", &t.create);
        webViewLibraryResolve(module, "webEntryView", &t.view);
        webViewLibraryResolve(module, "webEntrySetUrl", &t.setUrl);
        webViewLibraryResolve(module, "webEntryLoad", &t.load);
        webViewLibraryResolve(module, "webEntrySetHtml", &t.setHtml);
        webViewLibraryResolve(module, "webEntryStop", &t.stop);
        if (!t.loaded())
            t = WebViewLibraryEntries();
        return t;
    }();
    return table;
}

}

QWidget *WebViewLibrary::create(QWidget *parent, int options)
{
    const WebViewLibraryEntries &entries = webViewLibraryEntries();
    if (entries.loaded())
        return entries.create(parent, options);
    return new ModuleMissingLabel(QStringLiteral("webViewMissing"), WebViewLibrary::missingText(), parent);
}

QWebView *WebViewLibrary::viewOf(QWidget *widget)
{
    // A widget that is not the module's own view asks nothing of the module.
    if (!widget || !widget->inherits("QWebView"))
        return nullptr;
    const WebViewLibraryEntries &entries = webViewLibraryEntries();
    return entries.loaded() ? entries.view(widget) : nullptr;
}

void WebViewLibrary::setUrl(QWidget *view, const QUrl &url)
{
    if (viewOf(view))
        webViewLibraryEntries().setUrl(view, url);
}

void WebViewLibrary::load(QWidget *view, const QUrl &url)
{
    if (viewOf(view))
        webViewLibraryEntries().load(view, url);
}

void WebViewLibrary::setHtml(QWidget *view, const QString &html)
{
    if (viewOf(view))
        webViewLibraryEntries().setHtml(view, html);
}

void WebViewLibrary::stop(QWidget *view)
{
    if (viewOf(view))
        webViewLibraryEntries().stop(view);
}

bool WebViewLibrary::available()
{
    return webViewLibraryEntries().loaded();
}

QString WebViewLibrary::missingText()
{
    return QCoreApplication::translate("WebViewLibrary",
                                       "Web pages cannot be shown: the web module (libWebEntry.so) is "
                                       "missing or cannot be loaded.");
}
