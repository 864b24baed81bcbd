#ifndef PLAYERFILES_H
#define PLAYERFILES_H

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

class QIODevice;

// What the player page may load, under the program's own URL scheme: the page and its
// scripts, the Flash emulator's files and the one movie shown. Everything else is
// refused, so a movie can neither read the user's files nor reach the network.
class PlayerFiles
{
public:
    static const char Scheme[];   // "tzflash"
    static const char Host[];     // "player"

    explicit PlayerFiles(const QString &ruffleDir);

    // The page that plays the file named path. It also names the emulator's module
    // this engine runs, so the page loads and compiles it while the emulator starts.
    QUrl pageFor(const QString &path) const;
    // Of the emulator's WebAssembly modules, the one built with the fewest extensions:
    // the one it falls back to on an engine without them. Empty when none stands out.
    QString plainModule() const;
    void setMovie(const QString &path);
    QString movie() const { return m_movie; }
    // Whether the emulator's files are there (the install step may not have run).
    bool ruffleInstalled() const;

    struct Answer
    {
        bool found = false;
        QString file;        // the file to send (a resource path for the page's own)
        QByteArray mimeType;
    };
    Answer resolve(const QUrl &url) const;

    // Whether a request the page makes may go out at all: our scheme, and the data
    // and blob URLs the emulator makes in memory.
    static bool allowed(const QUrl &url);

private:
    QString m_ruffleDir;
    QString m_movie;
};

// The WebAssembly features a module says it was built with (its "target_features"
// section), read without loading its code. ok is false when the device holds no
// well-formed module.
QStringList wasmEnabledFeatures(QIODevice &module, bool *ok);

#endif
