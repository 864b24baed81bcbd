#include "flashplay/EngineFlags.h"

#include <QList>

namespace {
// Ruffle's WebAssembly module is large: compiled function by function as it runs, and
// never compiled again in the background, the first frame comes seconds earlier. The
// engine splits the variable at spaces only, so the two switches inside the one value
// are parted by a tab, which the JavaScript engine reads as a space.
const char EngineFlagsJs[] = "--js-flags=--wasm-lazy-compilation\t--no-wasm-tier-up";
}

QByteArray playerEngineFlags(const QByteArray &userFlags)
{
    const QList<QByteArray> words = userFlags.split(' ');
    for (const QByteArray &word : words) {
        if (word == "--js-flags" || word.startsWith("--js-flags="))
            return userFlags;
    }
    const QByteArray own = userFlags.trimmed();
    return own.isEmpty() ? QByteArray(EngineFlagsJs) : own + ' ' + EngineFlagsJs;
}
