/*
 * Carries SIGINT from the signal handler to the Qt event loop through a pipe watched by a socket
 * notifier. The notifier also marks the installed state: it exists exactly while an action is set
 * up.
 */
#include "platform/ConsoleCancel.h"

#include <QSocketNotifier>

#include <cerrno>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <memory>

namespace {

int s_consoleCancelPipe[2] = {-1, -1};
struct sigaction s_consoleCancelOld;
std::unique_ptr<QSocketNotifier> s_consoleCancelNotifier;
std::function<void()> s_consoleCancelAction;

void consoleCancelSignal(int)
{
    // write may change errno under the code the signal interrupted.
    const int saved = errno;
    const char byte = 1;
    // Nothing else is safe here; a full pipe already holds a wake-up.
    [[maybe_unused]] const ssize_t written = ::write(s_consoleCancelPipe[1], &byte, 1);
    errno = saved;
}

void consoleCancelClosePipe()
{
    for (int &fd : s_consoleCancelPipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}
}

bool ConsoleCancel::install(std::function<void()> action)
{
    remove();
    // Non-blocking on both ends: the handler can't hang on a full pipe, and the emptying loop
    // below ends once nothing is left.
    if (::pipe2(s_consoleCancelPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    s_consoleCancelAction = std::move(action);
    s_consoleCancelNotifier = std::make_unique<QSocketNotifier>(s_consoleCancelPipe[0],
                                                                QSocketNotifier::Read);
    QObject::connect(s_consoleCancelNotifier.get(), &QSocketNotifier::activated, [] {
        // Emptied before the action runs, so several quick presses give one call, while a press
        // during the action wakes the notifier again.
        char bytes[64];
        while (::read(s_consoleCancelPipe[0], bytes, sizeof bytes) > 0) {
        }
        if (s_consoleCancelAction)
            s_consoleCancelAction();
    });
    struct sigaction handling = {};
    handling.sa_handler = consoleCancelSignal;
    sigemptyset(&handling.sa_mask);
    handling.sa_flags = SA_RESTART;
    // The handler goes in last, when the pipe and the action are ready for it.
    if (::sigaction(SIGINT, &handling, &s_consoleCancelOld) != 0) {
        s_consoleCancelNotifier.reset();
        s_consoleCancelAction = nullptr;
        consoleCancelClosePipe();
        return false;
    }
    return true;
}

bool ConsoleCancel::remove()
{
    // Below, the old handling returns before the pipe closes, so the handler can't write to a
    // closed descriptor.
    if (!s_consoleCancelNotifier)
        return false;
    ::sigaction(SIGINT, &s_consoleCancelOld, nullptr);
    s_consoleCancelNotifier.reset();
    s_consoleCancelAction = nullptr;
    consoleCancelClosePipe();
    return true;
}

bool ConsoleCancel::installed()
{
    return s_consoleCancelNotifier != nullptr;
}
