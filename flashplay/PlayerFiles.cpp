/*
 * Decides which file, if any, answers a URL of the player's own scheme. pageFor builds the address
 * of the start page with the movie's name and the module chosen by plainModule, which ranks the
 * modules by what wasmEnabledFeatures reads from them. The page's later requests come back through
 * resolve, which maps three virtual folders to the built-in page files, the emulator's folder and
 * the movie stored by setMovie. allowed is the coarser test, on the scheme alone.
 */
#include "flashplay/PlayerFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <climits>

const char PlayerFiles::Scheme[] = "tzflash";
const char PlayerFiles::Host[] = "player";

namespace {
// A plain file name: no folder part, no way up.
bool plainName(const QString &name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && name != QLatin1String(".") && name != QLatin1String("..");
}

QByteArray mimeOf(const QString &name)
{
    const QString suffix = QFileInfo(name).suffix().toLower();
    if (suffix == QLatin1String("html"))
        return "text/html";
    if (suffix == QLatin1String("js"))
        return "text/javascript";
    if (suffix == QLatin1String("wasm"))
        return "application/wasm";
    if (suffix == QLatin1String("swf"))
        return "application/x-shockwave-flash";
    return QByteArray();
}

// An unsigned LEB128 number of at most 32 bits.
bool playerFilesReadLeb(QIODevice &in, quint32 *value)
{
    quint64 result = 0;
    for (int shift = 0; shift < 35; shift += 7) {
        char c;
        if (!in.getChar(&c))
            return false;
        result |= quint64(quint8(c) & 0x7f) << shift;
        if (!(quint8(c) & 0x80)) {
            *value = quint32(result);
            return result <= 0xffffffffu;
        }
    }
    return false;
}

bool playerFilesReadName(QIODevice &in, qint64 end, QByteArray *name)
{
    quint32 length = 0;
    // The length is checked against the section's end before reading, so a damaged length cannot
    // pull in bytes of the next section.
    if (!playerFilesReadLeb(in, &length) || in.pos() + length > end)
        return false;
    *name = in.read(length);
    return name->size() == int(length);
}
}

// Needs a device that can seek and knows its size. ok turns true only after the last section, so
// each early return reports failure with an empty list. A module without the section is still good
// and counts as having no features.
QStringList wasmEnabledFeatures(QIODevice &module, bool *ok)
{
    *ok = false;
    if (module.read(8) != QByteArray("\0asm\1\0\0\0", 8))
        return {};
    QStringList features;
    const qint64 size = module.size();
    while (!module.atEnd()) {
        char id;
        quint32 length = 0;
        if (!module.getChar(&id) || !playerFilesReadLeb(module, &length) || module.pos() + length > size)
            return {};
        const qint64 end = module.pos() + length;
        QByteArray name;
        if (id == 0 && playerFilesReadName(module, end, &name) && name == "target_features") {
            quint32 count = 0;
            if (!playerFilesReadLeb(module, &count))
                return {};
            for (quint32 i = 0; i < count; ++i) {
                char prefix;
                QByteArray feature;
                if (!module.getChar(&prefix) || !playerFilesReadName(module, end, &feature))
                    return {};
                // "+" used, "=" required; "-" marks a feature the module must not get.
                if (prefix == '+' || prefix == '=')
                    features << QString::fromLatin1(feature);
            }
        }
        // Jumping to the section's end skips whatever was not parsed and keeps the walk on section
        // boundaries.
        if (!module.seek(end))
            return {};
    }
    *ok = true;
    return features;
}

PlayerFiles::PlayerFiles(const QString &ruffleDir) : m_ruffleDir(ruffleDir)
{
    // Registers the compiled-in files behind the ":/flashplay/" paths, which does not happen by
    // itself when they are linked from a static library.
    Q_INIT_RESOURCE(flashplay);
}

QUrl PlayerFiles::pageFor(const QString &path) const
{
    QUrl url;
    url.setScheme(QLatin1String(Scheme));
    url.setHost(QLatin1String(Host));
    url.setPath(QStringLiteral("/index.html"));
    // Only the file name is passed on, so setMovie must be given the same path for resolve to find
    // it. Encoding keeps a name such as "a&b.swf" from splitting the query: it becomes
    // "a%26b.swf".
    QString query = QStringLiteral("movie=") + QString::fromLatin1(QUrl::toPercentEncoding(QFileInfo(path).fileName()));
    const QString module = plainModule();
    if (!module.isEmpty())
        query += QStringLiteral("&module=") + QString::fromLatin1(QUrl::toPercentEncoding(module));
    url.setQuery(query);
    return url;
}

QString PlayerFiles::plainModule() const
{
    QString best;
    int fewest = INT_MAX;
    bool tie = false;
    const QStringList modules = QDir(m_ruffleDir).entryList({QStringLiteral("*.wasm")}, QDir::Files, QDir::Name);
    for (const QString &name : modules) {
        QFile file(m_ruffleDir + QLatin1Char('/') + name);
        bool ok = false;
        const int n = file.open(QIODevice::ReadOnly) ? int(wasmEnabledFeatures(file, &ok).size()) : 0;
        // Files that cannot be opened or parsed take no part in the choice.
        if (!ok)
            continue;
        if (n < fewest) {
            fewest = n;
            best = name;
            // A new lowest count cancels a tie among higher ones. Counts of 5, 5 and 2 pick the
            // last module, while 2, 2 and 5 pick none.
            tie = false;
        } else if (n == fewest) {
            tie = true;
        }
    }
    return tie ? QString() : best;
}

void PlayerFiles::setMovie(const QString &path)
{
    m_movie = path;
}

bool PlayerFiles::ruffleInstalled() const
{
    return QFileInfo(m_ruffleDir + QLatin1String("/ruffle.js")).isFile();
}

PlayerFiles::Answer PlayerFiles::resolve(const QUrl &url) const
{
    Answer answer;
    if (url.scheme() != QLatin1String(Scheme) || url.host() != QLatin1String(Host))
        return answer;
    // Decoding comes before splitting, so an encoded slash counts as a real one:
    // "/ruffle/..%2Fx.js" gives the folder "/ruffle/../", which matches no branch.
    const QString path = url.path(QUrl::FullyDecoded);
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    const QString folder = path.left(slash + 1);
    const QString name = path.mid(slash + 1);
    if (!plainName(name))
        return answer;
    if (folder == QLatin1String("/")) {
        static const QStringList pageFiles{QStringLiteral(":/flashplay/index.html"),
                                           QStringLiteral(":/flashplay/fetch.js"),
                                           QStringLiteral(":/flashplay/start.js")};
        for (const QString &file : pageFiles) {
            if (file.endsWith(QLatin1Char('/') + name))
                answer.file = file;
        }
    } else if (folder == QLatin1String("/ruffle/")) {
        const QString suffix = QFileInfo(name).suffix();
        if (suffix == QLatin1String("js") || suffix == QLatin1String("wasm"))
            answer.file = m_ruffleDir + QLatin1Char('/') + name;
    } else if (folder == QLatin1String("/movie/")) {
        if (!m_movie.isEmpty() && name == QFileInfo(m_movie).fileName())
            answer.file = m_movie;
    }
    // One check serves all three folders; a fresh Answer drops the path already filled in.
    if (answer.file.isEmpty() || !QFileInfo(answer.file).isFile())
        return Answer();
    answer.found = true;
    answer.mimeType = mimeOf(name);
    return answer;
}

bool PlayerFiles::allowed(const QUrl &url)
{
    const QString scheme = url.scheme();
    return scheme == QLatin1String(Scheme) || scheme == QLatin1String("data")
        || scheme == QLatin1String("blob");
}
