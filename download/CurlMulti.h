#ifndef CURLMULTI_H
#define CURLMULTI_H

#include <QObject>
#include <QTimer>

#include <map>
#include <memory>
#include <set>

#include <curl/curl.h>

class CurlReply;
class QSocketNotifier;

// The program's one libcurl multi handle, driven by the GUI thread's event loop: socket
// notifiers and a timer feed curl_multi_socket_action, so transfers never block and need
// no thread of their own. Replies register their easy handle here.
//
// One socket event may let curl read a hundred buffers in a row; on a fast link that is
// tens of megabytes through the listeners in one go. So a transfer takes in at most
// turnByteBudget() bytes (plus the piece that crosses it) before it is paused; curl keeps
// the next piece and the transfer goes on in the next turn of the event loop.
class CurlMulti : public QObject
{
    Q_OBJECT
public:
    static CurlMulti *instance();
    ~CurlMulti() override;

    bool add(CurlReply *reply);
    void remove(CurlReply *reply);

    // Program-wide; tests make it small so that transfers pause often. A value < 0
    // restores the default.
    static void setTurnByteBudget(qint64 bytes);
    static qint64 turnByteBudget();
    // Transfers paused until the next turn.
    int heldTransfers() const { return int(m_held.size()); }

private:
    friend class CurlReply;

    CurlMulti();

    struct Watch
    {
        std::unique_ptr<QSocketNotifier> read;
        std::unique_ptr<QSocketNotifier> write;
    };

    static int socketCallback(CURL *easy, curl_socket_t socket, int what, void *self, void *);
    static int timerCallback(CURLM *multi, long timeoutMs, void *self);
    void watch(curl_socket_t socket, int what);
    void drive(curl_socket_t socket, int events);
    void collectDone();
    // Progress and completion reports, once curl has returned.
    void report();
    // A reply's write callback paused it: it goes on in the next turn.
    void hold(CurlReply *reply);
    void resumeHeld();
    void retire(std::unique_ptr<QSocketNotifier> notifier);

    CURLM *m_multi = nullptr;
    QTimer m_timer;
    std::map<curl_socket_t, Watch> m_watches;
    std::set<CurlReply *> m_replies;
    std::set<CurlReply *> m_held;
    QTimer m_resumeTimer;
    int m_depth = 0;
};

#endif
