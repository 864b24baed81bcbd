#include "tools/characterthread.h"

#include "platform/ProgramLauncher.h"

#include <QProcess>

namespace {
// A stop is seen within this much, however long the poll.
const int CharacterStopCheckMs = 50;
// How long an ended player may take to go before it is killed.
const int CharacterEndMs = 2000;
}

characterthread::characterthread(QObject *parent)
    : QThread(parent)
{
}

characterthread::~characterthread()
{
    stopPlayer();
    wait();
}

void characterthread::play(const QStringList &arguments)
{
    if (isRunning())
        return;
    m_arguments = arguments;
    m_stop = false;
    start();
}

void characterthread::stopPlayer()
{
    m_stop = true;
    quit();
}

void characterthread::run()
{
    QProcess player;
    ProgramLauncher::prepare(player, QStringLiteral("TZFlashPlay.exe"), m_arguments);
    player.start(QIODevice::ReadWrite);
    int waited = 0;
    // A player that never started is not waited for: the picker must come back.
    while (!m_stop && player.state() != QProcess::NotRunning) {
        if (player.waitForFinished(CharacterStopCheckMs))
            break;
        waited += CharacterStopCheckMs;
        if (waited >= m_pollMs) {
            waited = 0;
            emit hide_or_show(false);
        }
    }
    if (player.state() != QProcess::NotRunning) {
        player.terminate();
        if (!player.waitForFinished(CharacterEndMs)) {
            player.kill();
            player.waitForFinished(CharacterEndMs);
        }
    }
    emit hide_or_show(true);
}
