#ifndef BOARDUNPACKER_H
#define BOARDUNPACKER_H

#include <QString>
#include <QThread>
#include <QVector>

// Unpacks records of a board file into "tmp/" off the GUI thread, while the board shows
// its first page. Each file appears under its name only once it is whole, so nothing
// reads a half-written page file. The first record that cannot be unpacked stops it.
class BoardUnpacker : public QThread
{
public:
    struct Record
    {
        QString name;
        qint64 offset = 0;
        qint64 length = 0;   // 0 or less: an empty file
    };

    BoardUnpacker(const QString &boardPath, const QString &tmpFolder, QVector<Record> records);
    ~BoardUnpacker() override;

    // Starts the thread, once: the board starts it when its first page is shown, so it
    // takes no time from that page; whatever needs the files first starts it earlier.
    void begin();
    // Starts it if need be and waits until it is done.
    void finish();

    // Valid once the thread has finished.
    bool failed() const { return m_failed; }

protected:
    void run() override;

private:
    QString m_boardPath;
    QString m_tmpFolder;
    QVector<Record> m_records;
    bool m_failed = false;
    bool m_begun = false;
};

#endif
