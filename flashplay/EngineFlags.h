#ifndef ENGINEFLAGS_H
#define ENGINEFLAGS_H

#include <QByteArray>

// The web engine's switches for the player, for QTWEBENGINE_CHROMIUM_FLAGS: the user's
// own as they stand, with the player's JavaScript engine switches added unless the user
// gives "--js-flags" of their own.
QByteArray playerEngineFlags(const QByteArray &userFlags);

#endif
