#ifndef CHAPTERFETCHER_H
#define CHAPTERFETCHER_H

#include <QList>
#include <QObject>
#include <QStringList>

#include <functional>

class QTimer;

// Asks the cloud for a chapter list off the GUI thread and waits a bounded time for the
// answer. The cloud library blocks for its own, much longer, time-outs; a dialog must not,
// so a reply that comes later than the wait, or for a question asked again since, is
// dropped.
class ChapterFetcher : public QObject
{
    Q_OBJECT
public:
    using Query = std::function<QList<QStringList>(const QStringList &names, const QStringList &values)>;

    explicit ChapterFetcher(QObject *parent = nullptr);
    ~ChapterFetcher() override;

    // CloudApi::getChapters unless a test says otherwise; it runs on a worker thread.
    void setQuery(Query query);
    static const int DefaultWaitMs = 3000;
    void setWaitMs(int ms) { m_waitMs = ms; }
    int waitMs() const { return m_waitMs; }

    // Asks again; whatever an earlier question still brings is dropped.
    void fetch(const QStringList &names, const QStringList &values);
    bool isPending() const { return m_pending; }

signals:
    // The records [cid, pid, name] of a reply that came in time.
    void arrived(const QList<QStringList> &tree);
    // The wait ran out.
    void gaveUp();
    // A reply came too late or for a question asked again since, and was thrown away.
    void replyDropped();

private:
    void deliver(quint64 question, const QList<QStringList> &tree);
    void expire();

    Query m_query;
    QTimer *m_timer = nullptr;
    int m_waitMs = DefaultWaitMs;
    quint64 m_question = 0;
    bool m_pending = false;
};

#endif
