#include "items/BoardTextDocument.h"

#include "main/ProgramGlobals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

namespace {
// Larger pictures are not board pictures; reading them would only stall the board.
const qint64 MaxResourceBytes = 64 * 1024 * 1024;

QByteArray readBounded(const QString &path)
{
    QFile file(path);
    if (file.size() > MaxResourceBytes || !file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.read(MaxResourceBytes);
}

// A program resource, or a plain file that really lies in tmp/ (links followed first).
QByteArray allowedPicture(const QUrl &name, const QString &workDir)
{
    QString path = name.isLocalFile() ? name.toLocalFile() : name.toString();
    if (name.scheme() == QLatin1String("qrc"))
        path = QLatin1Char(':') + name.path();
    if (path.startsWith(QLatin1Char(':')))
        return QFile::exists(path) ? readBounded(path) : QByteArray();
    if ((!name.scheme().isEmpty() && !name.isLocalFile()) || workDir.isEmpty())
        return QByteArray();
    const QString tmp = QFileInfo(QDir(workDir).filePath(QStringLiteral("tmp"))).canonicalFilePath();
    // A relative name is taken from the work folder, as the board's own pictures are.
    const QString real = QFileInfo(QDir(workDir).filePath(path)).canonicalFilePath();
    if (tmp.isEmpty() || real.isEmpty() || !real.startsWith(tmp + QLatin1Char('/'))
        || !QFileInfo(real).isFile())
        return QByteArray();
    return readBounded(real);
}
}

// Qt loads a picture the document did not hand over straight from its file; a refused one
// is therefore a blank pixel, never nothing.
QVariant boardTextResource(int type, const QUrl &name, const QString &workDir)
{
    if (type != QTextDocument::ImageResource)
        return QVariant();
    const QByteArray bytes = allowedPicture(name, workDir);
    if (!bytes.isEmpty())
        return bytes;
    QImage blank(1, 1, QImage::Format_ARGB32_Premultiplied);
    blank.fill(Qt::transparent);
    return blank;
}

QString plainTextAsHtml(const QString &text)
{
    return Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}

BoardTextDocument::BoardTextDocument(QObject *parent)
    : QTextDocument(parent)
{
}

BoardTextDocument::BoardTextDocument(const QString &html, QObject *parent)
    : QTextDocument(parent)
{
    setHtml(html);
}

QVariant BoardTextDocument::loadResource(int type, const QUrl &name)
{
    return boardTextResource(type, name, WorkDirPath);
}
