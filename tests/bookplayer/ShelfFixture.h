#ifndef SHELFFIXTURE_H
#define SHELFFIXTURE_H

#include <QColor>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A data folder "data" of talking books inside a temporary folder, so the shelf's
// "info.ini" lands in that folder too.
class ShelfFixture
{
public:
    ShelfFixture();

    QString root() const { return m_dir.path(); }
    QString dataPath() const { return m_dir.filePath(QStringLiteral("data")); }
    QString infoFile() const { return m_dir.filePath(QStringLiteral("info.ini")); }

    // A book folder with its ".abk" (a one-page book) and, when a colour is given, a cover.
    void addBook(const QString &name, const QColor &cover = QColor());
    void addBooks(const QStringList &names);
    void writeInfo(const QString &mode, const QString &list);
    QString infoValue(const QString &key) const;

private:
    QTemporaryDir m_dir;
};

#endif
