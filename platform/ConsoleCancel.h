#ifndef CONSOLECANCEL_H
#define CONSOLECANCEL_H

#include <functional>

// Ctrl+C at the console (SIGINT) without running anything in the signal handler: the
// handler only writes a byte to a pipe, and the action runs on the thread that installed
// it, from its event loop. One action at a time for the process.
class ConsoleCancel
{
public:
    // False when the pipe or the handler cannot be set up.
    static bool install(std::function<void()> action);
    // Puts the earlier SIGINT handling back; false when nothing was installed.
    static bool remove();
    static bool installed();
};

#endif
