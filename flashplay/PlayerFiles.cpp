#include "flashplay/PlayerFiles.h"

#include <QFileInfo>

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
}

PlayerFiles::PlayerFiles(const QString &ruffleDir) : m_ruffleDir(ruffleDir)
{
    Q_INIT_RESOURCE(flashplay);
}

QUrl PlayerFiles::pageFor(const QString &path) const
{
    QUrl url;
    url.setScheme(QLatin1String(Scheme));
    url.setHost(QLatin1String(Host));
    url.setPath(QStringLiteral("/index.html"));
    url.setQuery(QStringLiteral("movie=") + QString::fromLatin1(QUrl::toPercentEncoding(QFileInfo(path).fileName())));
    return url;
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
