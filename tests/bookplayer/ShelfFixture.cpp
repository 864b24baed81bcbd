/*
 * Builds on disk what a shelf reads: book folders under the data folder and the settings file
 * beside it. Settings go through short-lived QSettings objects, whose destruction flushes a write,
 * so a shelf opened afterwards finds the values in the file.
 */
#include "ShelfFixture.h"

#include "BookFixture.h"

#include <QDir>
#include <QFile>
#include <QImage>

ShelfFixture::ShelfFixture()
{
    QDir().mkpath(dataPath());
}

void ShelfFixture::addBook(const QString &name, const QColor &cover)
{
    const QString folder = dataPath() + QLatin1Char('/') + name;
    QDir().mkpath(folder);
    QFile book(folder + QLatin1Char('/') + name + QStringLiteral(".abk"));
    if (book.open(QIODevice::WriteOnly)) {
        const QList<BookFixture::Page> pages = {BookFixture::Page{
            QSize(600, 840), BookFixture::picture(QSize(60, 84), QColor(30, 120, 200)), {}}};
        book.write(BookFixture::book(pages));
    }
    // The default argument is an invalid colour, so such a book gets no cover file.
    if (cover.isValid()) {
        QImage picture(300, 425, QImage::Format_RGB32);
        picture.fill(cover);
        picture.save(folder + QLatin1Char('/') + name + QStringLiteral(".jpg"), "JPEG");
    }
}

void ShelfFixture::addBooks(const QStringList &names)
{
    for (const QString &name : names)
        addBook(name);
}

void ShelfFixture::writeInfo(const QString &mode, const QString &list)
{
    QSettings info(infoFile(), QSettings::IniFormat);
    // A null string leaves its key out of the file; an empty one would still be stored.
    if (!mode.isNull())
        info.setValue(QStringLiteral("bookshelfMode"), mode);
    if (!list.isNull())
        info.setValue(QStringLiteral("list"), list);
}

QString ShelfFixture::infoValue(const QString &key) const
{
    return QSettings(infoFile(), QSettings::IniFormat).value(key).toString();
}
