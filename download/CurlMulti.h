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
class CurlMulti : public QObject
{
    Q_OBJECT
public:
    static CurlMulti *instance();
    ~CurlMulti() override;

    bool add(CurlReply *reply);
    void remove(CurlReply *reply);

private:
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
    void retire(std::unique_ptr<QSocketNotifier> notifier);

    CURLM *m_multi = nullptr;
    QTimer m_timer;
    std::map<curl_socket_t, Watch> m_watches;
    std::set<CurlReply *> m_replies;
    int m_depth = 0;
};

#endif
