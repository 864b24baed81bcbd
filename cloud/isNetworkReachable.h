#ifndef ISNETWORKREACHABLE_H
#define ISNETWORKREACHABLE_H

#include <QString>

#include <functional>

const int ReachabilityTimeoutMs = 5000;

// Whether a connection to the server of an address ("http://host:port/…", or a bare
// "host:port") can be made: a TCP connect to its host and port (the scheme's port when
// none is given), given up after timeoutMs, or as soon as cancelled answers true (asked
// every few milliseconds). Blocks the calling thread meanwhile; meant for worker threads.
bool isNetworkReachable(const QString &address, int timeoutMs = ReachabilityTimeoutMs,
                        const std::function<bool()> &cancelled = {});

#endif
