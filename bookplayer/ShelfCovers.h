#ifndef SHELFCOVERS_H
#define SHELFCOVERS_H

#include <QDateTime>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QThreadPool>

// The cover pictures of the shelf: each book's cover scaled into the frame picture, or
// the picture of a book without cover. Decoded once per file (again when the file
// changes), several at a time: the covers a person sees first at once, the others on
// worker threads, each announced when it is ready.
class ShelfCovers : public QObject
{
    Q_OBJECT
public:
    explicit ShelfCovers(QObject *parent = nullptr);
    ~ShelfCovers() override;

    // Decodes these covers now, side by side.
    void prepare(const QStringList &coverFiles);
    // Decodes these covers on worker threads; coverReady tells of each one.
    void prepareLater(const QStringList &coverFiles);
    int pending() const { return m_queued.size(); }

    // The icon of a decoded cover; until then the empty frame.
    QIcon icon(const QString &coverFile) const;

    // The picture drawn for one cover file (no cache): the frame, and the cover, or the
    // no-cover picture, at x 0, y 9, 94 x 137.
    static QImage compose(const QImage &frame, const QImage &noCover, const QString &coverFile);

signals:
    void coverReady(const QString &coverFile);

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
    QIcon m_emptyFrame;
    QHash<QString, Entry> m_cache;
    QSet<QString> m_queued;
    QThreadPool m_pool;
};

#endif
