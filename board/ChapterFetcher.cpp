#include "board/ChapterFetcher.h"

#include "cloud/CloudApiUser.h"

#include <QThread>
#include <QTimer>

#include <memory>

ChapterFetcher::ChapterFetcher(QObject *parent)
    : QObject(parent)
    , m_query(&CloudApi::getChapters)
    , m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &ChapterFetcher::expire);
}

// A worker still blocked in the library is left to end on its own: its answer then has
// nowhere to go, and the thread object deletes itself.
ChapterFetcher::~ChapterFetcher() = default;

void ChapterFetcher::setQuery(Query query)
{
    m_query = query ? std::move(query) : Query(&CloudApi::getChapters);
}

void ChapterFetcher::fetch(const QStringList &names, const QStringList &values)
{
    const quint64 question = ++m_question;
    m_pending = true;
    m_timer->start(m_waitMs);

    auto reply = std::make_shared<QList<QStringList>>();
    QThread *worker = QThread::create([query = m_query, names, values, reply] {
        *reply = query(names, values);
    });
    worker->setObjectName(QStringLiteral("ChapterFetch"));
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    // Queued to this thread; gone with this object.
    connect(worker, &QThread::finished, this, [this, question, reply] { deliver(question, *reply); });
    worker->start();
}

void ChapterFetcher::deliver(quint64 question, const QList<QStringList> &tree)
{
    if (!m_pending || question != m_question) {
        emit replyDropped();
        return;
    }
    m_pending = false;
    m_timer->stop();
    emit arrived(tree);
}

void ChapterFetcher::expire()
{
    if (!m_pending)
        return;
    m_pending = false;
    qWarning("chapter list: no answer within %d ms", m_waitMs);
    emit gaveUp();
}
