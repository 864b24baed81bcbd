#include "flashplay/EngineFlags.h"

#include <QList>

namespace {
// Ruffle's WebAssembly module is large: compiled function by function as it runs, and
// never compiled again in the background, the first frame comes seconds earlier. The
// engine splits the variable at spaces only, so the two switches inside the one value
// are parted by a tab, which the JavaScript engine reads as a space.
const char EngineFlagsJs[] = "--js-flags=--wasm-lazy-compilation\t--no-wasm-tier-up";

// Ruffle makes its audio context while it starts, and the page then waits some 0.2 s for
// the engine to launch its audio service. Launched with the engine, the service is up by
// then; it still runs in its own process.
const char AudioAtStart[] = "AudioServiceLaunchOnStartup";

bool engineFlagsNamesFeature(const QByteArray &word, const QByteArray &switchName)
{
    if (!word.startsWith(switchName + '='))
        return false;
    return word.mid(switchName.size() + 1).split(',').contains(AudioAtStart);
}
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

// Ruffle draws on a 2D canvas, which the engine rasterises in software well enough for
// these movies. Showing the frames through OpenGL instead loads the GL stack at start
// (a software rasteriser and its compiler where there is no GPU, as under Xvfb), and the
// first frame comes about 0.25 s later. An environment that chose keeps its choice.
PlayerRendering playerRendering(const QByteArray &quickBackend, const QByteArray &glIntegration)
{
    PlayerRendering rendering;
    rendering.quickBackend = quickBackend.isEmpty() ? QByteArray("software") : quickBackend;
    const bool software = rendering.quickBackend == "software";
    // The engine makes an OpenGL context at start even for a software scene graph; with
    // no GL integration that fails at once instead of loading the GL stack.
    rendering.glIntegration = glIntegration.isEmpty() && software ? QByteArray("none") : glIntegration;
    rendering.shareGlContexts = !software;
    return rendering;
}

QByteArray withAudioServiceAtStart(const QByteArray &flags)
{
    QList<QByteArray> words = flags.split(' ');
    int enable = -1;   // the engine reads the last of repeated switches
    for (int i = 0; i < words.size(); ++i) {
        const QByteArray &word = words.at(i);
        if (engineFlagsNamesFeature(word, "--enable-features") || engineFlagsNamesFeature(word, "--disable-features"))
            return flags;
        if (word == "--enable-features" || word.startsWith("--enable-features="))
            enable = i;
    }
    if (enable < 0) {
        const QByteArray own = flags.trimmed();
        return (own.isEmpty() ? QByteArray() : own + ' ') + "--enable-features=" + AudioAtStart;
    }
    QByteArray &word = words[enable];
    word = word.endsWith('=') || word == "--enable-features" ? "--enable-features=" + QByteArray(AudioAtStart)
                                                             : word + ',' + AudioAtStart;
    return words.join(' ');
}
