#ifndef WSAPICLIENT_H
#define WSAPICLIENT_H

#include <mutex>
#include <string>

// The process-wide state of the library (server domain, login token) and the one HTTP
// exchange every call makes: POST {domain}/wsapi/{name}, form body, token header.
class WsapiClient
{
public:
    static WsapiClient &instance();

    void setDomain(const char *domain);
    std::string domain() const;
    void setToken(const std::string &token);
    std::string token() const;

    // The reply body, or the empty text when no answer came in time, the status was not
    // 2xx, no domain is set or the thread's cancel flag was raised.
    std::string call(const char *function, const std::string &body);

    // The calling thread's cancel flag (see wsapi_setThreadCancelFlag).
    static void setThreadCancelFlag(const int *flag);
    // How often a waiting call looks at its cancel flag.
    static constexpr long CancelPollMs = 50;

    // Defaults, overridable by KOVA_WSAPI_CONNECT_TIMEOUT_MS and KOVA_WSAPI_TIMEOUT_MS.
    static constexpr long DefaultConnectTimeoutMs = 10000;
    static constexpr long DefaultTotalTimeoutMs = 30000;
    static constexpr std::size_t MaxReplyBytes = 32u * 1024u * 1024u;

private:
    WsapiClient() = default;

    mutable std::mutex m_mutex;
    std::string m_domain;
    std::string m_token;
};

#endif
