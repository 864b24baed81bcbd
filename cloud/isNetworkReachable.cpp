/*
 * Tests whether a TCP connection to the host and port of an address can be made, and closes it
 * again without sending anything. The address is parsed as a URL, its host resolved, and each
 * result tried in turn until one connects. One Wait object is shared by the lookup and the
 * attempts, so the timeout covers them together. Both waiting loops ask it for short slices, which
 * is how a cancellation gets through.
 */
#include "cloud/isNetworkReachable.h"

#include <QDeadlineTimer>
#include <QUrl>

#include <cerrno>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The longest single wait, and so about the longest delay before a cancellation is noticed.
const qint64 CancelPollMs = 50;

int defaultPort(const QString &scheme)
{
    if (scheme == QLatin1String("https"))
        return 443;
    if (scheme == QLatin1String("ftp"))
        return 21;
    return 80;
}

// The time left, handed out in slices short enough for a cancellation to be seen soon.
class Wait
{
public:
    Wait(int timeoutMs, const std::function<bool()> &cancelled)
        : m_deadline(timeoutMs)
        , m_cancelled(cancelled)
    {
    }
    // The next slice in milliseconds; -1 once the time is up or the caller cancelled.
    int slice() const
    {
        // Asked before the clock, so a cancellation also ends a wait that has no time limit. An
        // empty function means the caller cannot cancel.
        if (m_cancelled && m_cancelled())
            return -1;
        // A timeout of -1 makes a deadline that never ends, and its remaining time reads as -1;
        // without this branch it would count as expired.
        if (m_deadline.isForever())
            return int(CancelPollMs);
        const qint64 left = m_deadline.remainingTime();
        // With 120 ms left and each slice used up, the waits are 50, 50 and 20 ms, and then -1.
        return left > 0 ? int(qMin(left, CancelPollMs)) : -1;
    }

private:
    const QDeadlineTimer m_deadline;
    // Held by reference, so the caller's function must outlive this object.
    const std::function<bool()> &m_cancelled;
};

using AddressList = std::shared_ptr<addrinfo>;

AddressList lookUp(const QByteArray &host, const QByteArray &port, int flags)
{
    addrinfo hints = {};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = flags;
    addrinfo *found = nullptr;
    if (::getaddrinfo(host.constData(), port.constData(), &hints, &found) != 0)
        return {};
    // The deleter frees the whole chain of results once the last owner lets go.
    return AddressList(found, ::freeaddrinfo);
}

// An address is taken as it is; a name is looked up on a thread of its own, left to finish
// alone when the wait is given up, since the resolver cannot be interrupted.
AddressList resolve(const QByteArray &host, const QByteArray &port, const Wait &wait)
{
    // AI_NUMERICHOST rules out a name lookup, so this call does not wait on the network and needs
    // no thread.
    if (AddressList numeric = lookUp(host, port, AI_NUMERICHOST))
        return numeric;
    // Shared by this function and the thread: when the wait is given up, the thread can still
    // deliver its answer, and the last owner frees it. Host and port are captured as copies for
    // the same reason.
    auto answer = std::make_shared<std::promise<AddressList>>();
    std::future<AddressList> found = answer->get_future();
    std::thread([answer, host, port] { answer->set_value(lookUp(host, port, AI_ADDRCONFIG)); }).detach();
    for (int slice = wait.slice(); slice >= 0; slice = wait.slice()) {
        if (found.wait_for(std::chrono::milliseconds(slice)) == std::future_status::ready)
            return found.get();
    }
    return {};
}

enum class Attempt { Connected, Failed, GivenUp };

Attempt awaitConnection(int fd, const Wait &wait)
{
    pollfd watch = {fd, POLLOUT, 0};
    for (int slice = wait.slice(); slice >= 0; slice = wait.slice()) {
        const int ready = ::poll(&watch, 1, slice);
        // An interrupted poll is no failure; the loop asks for a new slice and goes on.
        if (ready < 0 && errno != EINTR)
            return Attempt::Failed;
        if (ready > 0) {
            // Being writable only means that the attempt has ended. SO_ERROR tells how: 0 for
            // connected, otherwise the reason it failed, such as a refusal.
            int error = 0;
            socklen_t length = sizeof error;
            if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
                return Attempt::Failed;
            return error == 0 ? Attempt::Connected : Attempt::Failed;
        }
    }
    return Attempt::GivenUp;
}

Attempt connectTo(const addrinfo &address, const Wait &wait)
{
    // Opens no further socket once the time is up or the caller has cancelled.
    if (wait.slice() < 0)
        return Attempt::GivenUp;
    // Non-blocking, so that connect returns at once with EINPROGRESS and the waiting is done in
    // slices by awaitConnection.
    const int fd = ::socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                            address.ai_protocol);
    if (fd < 0)
        return Attempt::Failed;
    Attempt result = Attempt::Failed;
    if (::connect(fd, address.ai_addr, address.ai_addrlen) == 0)
        result = Attempt::Connected;
    else if (errno == EINPROGRESS)
        result = awaitConnection(fd, wait);
    ::close(fd);
    return result;
}

}

bool isNetworkReachable(const QString &address, int timeoutMs, const std::function<bool()> &cancelled)
{
    // Accepts a bare host name as well as a full URL; such a name gets the http scheme and
    // therefore port 80.
    const QUrl url = QUrl::fromUserInput(address.trimmed());
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const int port = url.port(defaultPort(url.scheme().toLower()));
    const Wait wait(timeoutMs, cancelled);
    const AddressList addresses = resolve(url.host(QUrl::FullyEncoded).toLatin1(), QByteArray::number(port), wait);
    // Each address of a name in turn, as long as the time lasts.
    for (const addrinfo *candidate = addresses.get(); candidate; candidate = candidate->ai_next) {
        switch (connectTo(*candidate, wait)) {
        case Attempt::Connected:
            return true;
        // Time and cancellation hold for the remaining addresses too, so none of them is tried; a
        // mere failure goes on to the next.
        case Attempt::GivenUp:
            return false;
        case Attempt::Failed:
            break;
        }
    }
    return false;
}
