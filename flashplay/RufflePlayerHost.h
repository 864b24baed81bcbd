#ifndef RUFFLEPLAYERHOST_H
#define RUFFLEPLAYERHOST_H

#include "flashplay/PlayerFiles.h"

#include <QObject>

#include <memory>

class QWebEngineProfile;
class PlayerSchemeHandler;
class PlayerRequestGuard;

// What every Ruffle control of the program shares: a profile that keeps nothing on
// disk, the handler of our URL scheme and the guard that refuses every other request.
class RufflePlayerHost : public QObject
{
    Q_OBJECT
public:
    // Before the application object exists.
    static void registerScheme();

    explicit RufflePlayerHost(const QString &ruffleDir, QObject *parent = nullptr);
    ~RufflePlayerHost() override;

    PlayerFiles &files() { return m_files; }
    QWebEngineProfile *profile() const { return m_profile; }

private:
    PlayerFiles m_files;
    QWebEngineProfile *m_profile;
    std::unique_ptr<PlayerSchemeHandler> m_handler;
    std::unique_ptr<PlayerRequestGuard> m_guard;
};

#endif
