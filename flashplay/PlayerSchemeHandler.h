#ifndef PLAYERSCHEMEHANDLER_H
#define PLAYERSCHEMEHANDLER_H

#include <QWebEngineUrlSchemeHandler>

class PlayerFiles;

// Answers the player page's requests for our scheme from PlayerFiles; nothing else.
class PlayerSchemeHandler : public QWebEngineUrlSchemeHandler
{
    Q_OBJECT
public:
    explicit PlayerSchemeHandler(const PlayerFiles &files, QObject *parent = nullptr);
    void requestStarted(QWebEngineUrlRequestJob *job) override;

private:
    const PlayerFiles &m_files;
};

#endif
