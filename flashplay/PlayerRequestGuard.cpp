/*
 * Stops requests whose scheme PlayerFiles::allowed turns down and logs them; the others pass
 * through untouched.
 */
#include "flashplay/PlayerRequestGuard.h"

#include "flashplay/PlayerFiles.h"

#include <QDebug>

void PlayerRequestGuard::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    if (PlayerFiles::allowed(info.requestUrl()))
        return;
    qInfo().noquote() << "flash player: blocked" << info.requestUrl().toString();
    info.block(true);
}
