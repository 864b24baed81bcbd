#ifndef ENGINEFLAGS_H
#define ENGINEFLAGS_H

#include <QByteArray>

// The web engine's switches for the player, for QTWEBENGINE_CHROMIUM_FLAGS: the user's
// own as they stand, with the player's JavaScript engine switches added unless the user
// gives "--js-flags" of their own.
QByteArray playerEngineFlags(const QByteArray &userFlags);

// flags with the engine feature that starts its audio service together with the engine
// added to their "--enable-features" (or a new one), unless the user names that feature
// there or in "--disable-features" already.
QByteArray withAudioServiceAtStart(const QByteArray &flags);

// How the player shows the engine's frames, settled before the application object
// exists from what the environment already chose (QT_QUICK_BACKEND and
// QT_XCB_GL_INTEGRATION, empty when unset).
struct PlayerRendering
{
    QByteArray quickBackend;        // for QT_QUICK_BACKEND
    QByteArray glIntegration;       // for QT_XCB_GL_INTEGRATION; empty: left unset
    bool shareGlContexts = false;   // Qt::AA_ShareOpenGLContexts, which the engine needs with OpenGL
};
PlayerRendering playerRendering(const QByteArray &quickBackend, const QByteArray &glIntegration);

#endif
