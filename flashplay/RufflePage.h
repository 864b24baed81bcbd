#ifndef RUFFLEPAGE_H
#define RUFFLEPAGE_H

#include <QWebEnginePage>

// The player page: stays on our scheme and passes the emulator's console lines to
// the program's log.
class RufflePage : public QWebEnginePage
{
    Q_OBJECT
public:
    RufflePage(QWebEngineProfile *profile, QObject *parent = nullptr);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage *createWindow(WebWindowType type) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message,
                                  int lineNumber, const QString &sourceID) override;
};

// A console line without its "%c" style markers.
QString plainConsoleText(const QString &message);

#endif
