#include "download/CurlMulti.h"

#include "download/CurlLibrary.h"
#include "download/CurlReply.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QVector>

namespace {
QPointer<CurlMulti> s_instance;
// A megabyte: a millisecond or two of copying and writing on an ordinary machine, times
// the transfers running; smaller shares pause small files and cost throughput.
const qint64 DefaultTurnByteBudget = 1024 * 1024;
qint64 s_turnByteBudget = DefaultTurnByteBudget;
}

void CurlMulti::setTurnByteBudget(qint64 bytes)
{
    s_turnByteBudget = bytes < 0 ? DefaultTurnByteBudget : bytes;
}

qint64 CurlMulti::turnByteBudget()
{
    return s_turnByteBudget;
}

CurlMulti *CurlMulti::instance()
{
    if (!s_instance)
        s_instance = new CurlMulti;
    return s_instance;
}

CurlMulti::CurlMulti()
    : QObject(QCoreApplication::instance())
{
    // Without the library there is no handle, and every transfer is refused.
    if (const CurlLibrary::Entries *curl = CurlLibrary::entries()) {
        m_multi = curl->multi_init();
        curl->multi_setopt(m_multi, CURLMOPT_SOCKETFUNCTION, &CurlMulti::socketCallback);
        curl->multi_setopt(m_multi, CURLMOPT_SOCKETDATA, this);
        curl->multi_setopt(m_multi, CURLMOPT_TIMERFUNCTION, &CurlMulti::timerCallback);
        curl->multi_setopt(m_multi, CURLMOPT_TIMERDATA, this);
    }
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { drive(CURL_SOCKET_TIMEOUT, 0); });
    // A zero timer fires in the next turn, never in the one that armed it.
    m_resumeTimer.setSingleShot(true);
    connect(&m_resumeTimer, &QTimer::timeout, this, &CurlMulti::resumeHeld);
}

CurlMulti::~CurlMulti()
{
    const std::set<CurlReply *> replies = m_replies;
    for (CurlReply *reply : replies)
        reply->release();
    m_watches.clear();
    if (m_multi)
        CurlLibrary::entries()->multi_cleanup(m_multi);
}

bool CurlMulti::add(CurlReply *reply)
{
    if (!m_multi || CurlLibrary::entries()->multi_add_handle(m_multi, reply->m_easy) != CURLM_OK)
        return false;
    m_replies.insert(reply);
    return true;
}

void CurlMulti::remove(CurlReply *reply)
{
    m_held.erase(reply);
    if (m_replies.erase(reply) > 0)
        CurlLibrary::entries()->multi_remove_handle(m_multi, reply->m_easy);
}

int CurlMulti::socketCallback(CURL *, curl_socket_t socket, int what, void *self, void *)
{
    static_cast<CurlMulti *>(self)->watch(socket, what);
    return 0;
}

int CurlMulti::timerCallback(CURLM *, long timeoutMs, void *self)
{
    auto *multi = static_cast<CurlMulti *>(self);
    // curl must not be called back from here: the timer calls it from the event loop.
    if (timeoutMs < 0)
        multi->m_timer.stop();
    else
        multi->m_timer.start(int(qMin<long>(timeoutMs, 24L * 3600 * 1000)));
    return 0;
}

void CurlMulti::retire(std::unique_ptr<QSocketNotifier> notifier)
{
    if (!notifier)
        return;
    // The notifier may be the one whose signal is being handled.
    notifier->setEnabled(false);
    notifier.release()->deleteLater();
}

void CurlMulti::watch(curl_socket_t socket, int what)
{
    if (what == CURL_POLL_REMOVE) {
        auto found = m_watches.find(socket);
        if (found != m_watches.end()) {
            retire(std::move(found->second.read));
            retire(std::move(found->second.write));
            m_watches.erase(found);
        }
        return;
    }
    Watch &w = m_watches[socket];
    const auto ensure = [this, socket](std::unique_ptr<QSocketNotifier> &notifier,
                                       QSocketNotifier::Type type, int event, bool wanted) {
        if (!wanted) {
            if (notifier)
                notifier->setEnabled(false);
            return;
        }
        if (!notifier) {
            notifier = std::make_unique<QSocketNotifier>(qintptr(socket), type);
            connect(notifier.get(), &QSocketNotifier::activated, this,
                    [this, socket, event] { drive(socket, event); });
        }
        notifier->setEnabled(true);
    };
    ensure(w.read, QSocketNotifier::Read, CURL_CSELECT_IN, what == CURL_POLL_IN || what == CURL_POLL_INOUT);
    ensure(w.write, QSocketNotifier::Write, CURL_CSELECT_OUT, what == CURL_POLL_OUT || what == CURL_POLL_INOUT);
}

void CurlMulti::drive(curl_socket_t socket, int events)
{
    if (m_depth > 0)
        return;   // a nested event loop inside our own work; the outer call goes on
    int running = 0;
    ++m_depth;
    CurlLibrary::entries()->multi_socket_action(m_multi, socket, events, &running);
    --m_depth;
    report();
}

void CurlMulti::report()
{
    // Listeners of progress and completion run outside curl: they may start, stop or
    // delete transfers.
    QVector<QPointer<CurlReply>> replies;
    replies.reserve(int(m_replies.size()));
    for (CurlReply *reply : m_replies)
        replies << reply;
    for (const QPointer<CurlReply> &reply : replies) {
        if (reply)
            reply->flushProgress();
    }
    collectDone();
}

void CurlMulti::hold(CurlReply *reply)
{
    m_held.insert(reply);
    if (!m_resumeTimer.isActive())
        m_resumeTimer.start(0);
}

void CurlMulti::resumeHeld()
{
    if (m_depth > 0) {
        m_resumeTimer.start(0);   // a nested event loop inside curl's own work
        return;
    }
    QVector<QPointer<CurlReply>> held;
    for (CurlReply *reply : m_held)
        held << reply;
    m_held.clear();
    ++m_depth;
    for (const QPointer<CurlReply> &reply : held) {
        if (!reply || !m_replies.count(reply.data()))
            continue;
        reply->m_turnBytes = 0;
        // curl hands the kept piece to the write callback before this returns, and
        // asks for the socket again.
        CurlLibrary::entries()->easy_pause(reply->m_easy, CURLPAUSE_CONT);
    }
    --m_depth;
    report();
}

void CurlMulti::collectDone()
{
    QVector<QPair<QPointer<CurlReply>, CURLcode>> done;
    int left = 0;
    while (CURLMsg *message = CurlLibrary::entries()->multi_info_read(m_multi, &left)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        CurlReply *reply = nullptr;
        CurlLibrary::entries()->easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &reply);
        if (reply)
            done.append({QPointer<CurlReply>(reply), message->data.result});
    }
    for (const auto &entry : done) {
        if (entry.first)
            remove(entry.first);
    }
    for (const auto &entry : done) {
        if (entry.first)
            entry.first->done(entry.second);
    }
}
