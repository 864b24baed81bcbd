#ifndef PDFPAGES_H
#define PDFPAGES_H

#include <QFile>
#include <QRegularExpression>
#include <QString>

// The page objects of a PDF file as written by Qt (their dictionaries are not
// compressed); -1 where the file cannot be read.
inline int pdfPageCount(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = file.readAll();
    // With its length: the bytes hold NULs (UTF-16 text).
    const QString text = QString::fromLatin1(bytes.constData(), bytes.size());
    return text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?![A-Za-z])")));
}

#endif
