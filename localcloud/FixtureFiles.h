#ifndef FIXTUREFILES_H
#define FIXTUREFILES_H

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// The files the cloud serves: built once (pictures, archives) or generated on request
// from a seed (large files), so every download of the same address gives the same bytes.
struct FixtureFile
{
    QByteArray bytes;          // used when not generated
    qint64 generatedSize = -1; // >= 0: bytes come from pattern(seed, …)
    quint32 seed = 0;
    QString contentType = QStringLiteral("application/octet-stream");

    qint64 size() const { return generatedSize >= 0 ? generatedSize : bytes.size(); }
    QByteArray slice(qint64 from, qint64 length) const;
};

namespace FixtureFiles {

QByteArray pattern(quint32 seed, qint64 from, qint64 length);
QByteArray picture(int width, int height, quint32 seed);   // PNG
// A zip archive of stored (uncompressed) entries; names use '/'.
QByteArray zip(const QList<QPair<QString, QByteArray>> &entries);
quint32 crc32(const QByteArray &bytes);

}

#endif
