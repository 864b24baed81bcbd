#include "items/BoardTextDocument.h"

#include "main/ProgramGlobals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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
}

QVariant boardTextResource(int type, const QUrl &name, const QString &workDir)
{
    if (type != QTextDocument::ImageResource)
        return QVariant();
    QString path = name.isLocalFile() ? name.toLocalFile() : name.toString();
    if (name.scheme() == QLatin1String("qrc"))
        path = QLatin1Char(':') + name.path();
    if (path.startsWith(QLatin1Char(':')))
        return QFile::exists(path) ? QVariant(readBounded(path)) : QVariant();
    if (!name.scheme().isEmpty() && !name.isLocalFile())
        return QVariant();
    if (workDir.isEmpty())
        return QVariant();
    const QString tmp = QFileInfo(QDir(workDir).filePath(QStringLiteral("tmp"))).canonicalFilePath();
    // A relative name is taken from the work folder, as the board's own pictures are.
    const QFileInfo file(QDir(workDir).filePath(path));
    const QString real = file.canonicalFilePath();
    // Links are followed first: only a plain file that really lies in tmp/ is read.
    if (tmp.isEmpty() || real.isEmpty() || !real.startsWith(tmp + QLatin1Char('/'))
        || !QFileInfo(real).isFile())
        return QVariant();
    return readBounded(real);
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
