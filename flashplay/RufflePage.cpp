/*
 * Keeps the web page within the player's scheme, opens no further windows and forwards console
 * messages to the log, errors as warnings and the rest as information.
 */
#include "flashplay/RufflePage.h"

#include "flashplay/PlayerFiles.h"

#include <QDebug>

RufflePage::RufflePage(QWebEngineProfile *profile, QObject *parent) : QWebEnginePage(profile, parent)
{
}

// Judges navigation only; scripts, data and other loads do not come through here.
bool RufflePage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    Q_UNUSED(type)
    Q_UNUSED(isMainFrame)
    return url.scheme() == QLatin1String(PlayerFiles::Scheme);
}

QWebEnginePage *RufflePage::createWindow(WebWindowType type)
{
    Q_UNUSED(type)
    return nullptr;   // a movie opens no windows
}

void RufflePage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message,
                                          int lineNumber, const QString &sourceID)
{
    Q_UNUSED(lineNumber)
    Q_UNUSED(sourceID)
    const QString text = QStringLiteral("flash player: ") + plainConsoleText(message);
    if (level == ErrorMessageLevel)
        qWarning().noquote() << text;
    else
        qInfo().noquote() << text;
}

// Removing the markers can leave gaps, which simplified closes: "%cINFO%c  ready" becomes "INFO
// ready".
QString plainConsoleText(const QString &message)
{
    return QString(message).remove(QStringLiteral("%c")).simplified();
}
