#ifndef SHELFCOVERS_H
#define SHELFCOVERS_H

#include <QDateTime>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QStringList>

// The cover pictures of the shelf: each book's cover scaled into the frame picture, or
// the picture of a book without cover. Decoded once per file (again when the file
// changes) and several at a time, so a search or a mode switch refills the view at once.
class ShelfCovers
{
public:
    ShelfCovers();

    // Decodes the covers of these files that are not known yet, side by side.
    void prepare(const QStringList &coverFiles);
    // The icon for a cover file; a missing file gives the frame with the no-cover picture.
    QIcon icon(const QString &coverFile);

    // The picture drawn for one cover file (no cache): the frame, and the cover, or the
    // no-cover picture, at x 0, y 9, 94 x 137.
    static QImage compose(const QImage &frame, const QImage &noCover, const QString &coverFile);

private:
    struct Entry
    {
        QDateTime modified;
        qint64 size = -1;
        QIcon icon;
    };
    bool known(const QString &coverFile) const;
    void remember(const QString &coverFile, const QImage &image);

    QImage m_frame;
    QImage m_noCover;
    QHash<QString, Entry> m_cache;
};

#endif
