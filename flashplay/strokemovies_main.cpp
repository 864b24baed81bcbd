// kova-strokemovies <stroke data folder> <character list> <output folder>
// Writes the stroke-order movies at build time. Without the stroke data (the npm step
// did not run) it says so and writes nothing; the build goes on.
#include "flashplay/StrokeMovie.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace {
const char LicenceFile[] = "ARPHICPL.TXT";

// What the movies are made from: the stroke data's version, the list and this
// program. npm keeps the packages' old file times, so times alone would not tell.
QByteArray inputsDigest(const QString &dataStamp, const QString &list, const QString &program)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const QString &name : {dataStamp, list}) {
        QFile f(name);
        if (f.open(QIODevice::ReadOnly))
            hash.addData(f.readAll());
    }
    hash.addData(QFileInfo(program).lastModified().toString(Qt::ISODateWithMs).toUtf8());
    return hash.result().toHex();
}

bool upToDate(const QString &stamp, const QByteArray &digest)
{
    QFile f(stamp);
    return f.open(QIODevice::ReadOnly) && f.readAll().trimmed() == digest;
}
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        err << "usage: kova-strokemovies <stroke data folder> <character list> <output folder>\n";
        return 2;
    }
    const QString data = args.at(1), list = args.at(2), out = args.at(3);
    const QString dataStamp = data + QLatin1String("/package.json");
    if (!QFileInfo::exists(dataStamp)) {
        err << "kova-strokemovies: no stroke data in " << data
            << " (run scripts/install-npm.sh); no stroke-order movies written\n";
        return 0;
    }
    const QString stamp = out + QLatin1String("/.written");
    const QByteArray digest = inputsDigest(dataStamp, list, app.applicationFilePath());
    if (upToDate(stamp, digest))
        return 0;
    QFile listFile(list);
    if (!listFile.open(QIODevice::ReadOnly)) {
        err << "kova-strokemovies: cannot read " << list << '\n';
        return 1;
    }
    const StrokeMovie::Outcome outcome =
        StrokeMovie::writeAll(data, StrokeMovie::charactersOfList(listFile.readAll()), out);
    if (!outcome.failed.isEmpty()) {
        err << "kova-strokemovies: no movie for " << outcome.failed.join(QString()) << '\n';
        return 1;
    }
    QFile::remove(out + QLatin1Char('/') + QLatin1String(LicenceFile));
    QFile::copy(data + QLatin1Char('/') + QLatin1String(LicenceFile),
                out + QLatin1Char('/') + QLatin1String(LicenceFile));
    QFile done(stamp);
    if (!done.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 1;
    done.write(digest + '\n');
    return 0;
}
