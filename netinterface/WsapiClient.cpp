/*
 * Posts form bodies to the web service with libcurl and returns the reply, or an empty string for
 * any failure. The domain and token are shared by all threads under a mutex, while the curl
 * handles and the cancel flag belong to each thread. A call copies the shared values, prepares its
 * thread's easy handle and lets a multi handle drive the transfer, looking at the cancel flag
 * between polls. The domain must be set first, since without one no request is sent.
 */
#include "netinterface/WsapiClient.h"

#include <curl/curl.h>

#include <cstdlib>
#include <cstring>

namespace {

// Accepts a positive decimal number and nothing after it: "2500" is used, while "2500ms", "0" and
// "-1" give the fallback. Zero is refused because libcurl would not take it as a short limit; for
// the total time it means no limit.
long timeoutFromEnvironment(const char *name, long fallback)
{
    const char *text = std::getenv(name);
    if (!text || !*text)
        return fallback;
    char *end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return (end && *end == '\0' && value > 0) ? value : fallback;
}

// One easy handle per thread, so a thread's calls reuse their connection and threads
// never share a handle.
struct ThreadHandle
{
    CURL *curl = nullptr;
    ~ThreadHandle()
    {
        if (curl)
            curl_easy_cleanup(curl);
    }
};

CURL *threadHandle()
{
    static std::once_flag globalInit;
    std::call_once(globalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    thread_local ThreadHandle handle;
    // A reset keeps the handle but drops its options, among them pointers to the previous call's
    // body, headers and sink, which no longer exist.
    if (!handle.curl)
        handle.curl = curl_easy_init();
    else
        curl_easy_reset(handle.curl);
    return handle.curl;
}

// The transfer is driven here rather than by curl_easy_perform, so that a wait on a
// silent server can be given up between two short polls.
struct ThreadMulti
{
    CURLM *multi = nullptr;
    ~ThreadMulti()
    {
        if (multi)
            curl_multi_cleanup(multi);
    }
};

// Borrowed from the caller, and null in each new thread until that thread sets it.
thread_local const int *cancelFlag = nullptr;

bool cancelled()
{
    return cancelFlag && __atomic_load_n(cancelFlag, __ATOMIC_ACQUIRE) != 0;
}

// CURLE_OK, the transfer's own error, or CURLE_ABORTED_BY_CALLBACK when the thread's
// cancel flag rose meanwhile.
CURLcode perform(CURL *curl)
{
    if (cancelled())
        return CURLE_ABORTED_BY_CALLBACK;
    // Kept for the thread's life because the multi handle owns the connection pool; a new one per
    // call would have to connect again each time.
    thread_local ThreadMulti driver;
    if (!driver.multi)
        driver.multi = curl_multi_init();
    if (!driver.multi || curl_multi_add_handle(driver.multi, curl) != CURLM_OK)
        return CURLE_FAILED_INIT;
    // Stays the result when the loop ends through the cancel flag.
    CURLcode result = CURLE_ABORTED_BY_CALLBACK;
    for (;;) {
        int running = 0;
        if (curl_multi_perform(driver.multi, &running) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
        // This is the only transfer in the multi handle, so none running means it has ended, well
        // or badly; its outcome is in the message queue.
        if (running == 0) {
            int left = 0;
            while (CURLMsg *message = curl_multi_info_read(driver.multi, &left)) {
                if (message->msg == CURLMSG_DONE && message->easy_handle == curl)
                    result = message->data.result;
            }
            break;
        }
        // Checked after the transfer has had its turn, so a reply that is already complete is
        // still delivered. The poll below returns early on network activity and otherwise bounds
        // how late a raised flag is noticed.
        if (cancelled())
            break;
        curl_multi_poll(driver.multi, nullptr, 0, int(WsapiClient::CancelPollMs), nullptr);
    }
    // Needed on every way out of the loop: it drops an unfinished transfer, and a handle still
    // attached could not be added again by the next call.
    curl_multi_remove_handle(driver.multi, curl);
    return result;
}

struct ReplySink
{
    std::string body;
    bool tooLarge = false;
};

// libcurl may deliver a reply in many pieces, so the limit is checked against the running total.
// Returning fewer bytes than were offered makes it abort the transfer.
size_t collect(char *data, size_t size, size_t count, void *user)
{
    auto *sink = static_cast<ReplySink *>(user);
    const size_t bytes = size * count;
    if (sink->body.size() + bytes > WsapiClient::MaxReplyBytes) {
        sink->tooLarge = true;
        return 0;
    }
    sink->body.append(data, bytes);
    return bytes;
}

std::string trimmed(const char *text)
{
    std::string s = text ? text : "";
    const char *blank = " \t\r\n";
    const std::size_t first = s.find_first_not_of(blank);
    if (first == std::string::npos)
        return std::string();
    // Both ends are inclusive, hence the + 1: with the first kept character at 2 and the last at
    // 5, four are taken.
    return s.substr(first, s.find_last_not_of(blank) - first + 1);
}

// Loopback never goes through a proxy, whatever the environment says.
std::string noProxyList()
{
    std::string list = "127.0.0.1,localhost,::1";
    // Setting the option makes libcurl ignore these variables, so their value is appended here.
    // The first non-empty one wins, the lower-case name before the other.
    for (const char *name : {"no_proxy", "NO_PROXY"}) {
        const char *value = std::getenv(name);
        if (value && *value)
            return list + ',' + value;
    }
    return list;
}

}

void WsapiClient::setThreadCancelFlag(const int *flag)
{
    cancelFlag = flag;
}

WsapiClient &WsapiClient::instance()
{
    static WsapiClient client;
    return client;
}

void WsapiClient::setDomain(const char *domain)
{
    std::string value = trimmed(domain);
    // call() adds its own slash, so "host//" is stored as "host".
    while (!value.empty() && value.back() == '/')
        value.pop_back();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_domain = value;
}

std::string WsapiClient::domain() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_domain;
}

void WsapiClient::setToken(const std::string &token)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_token = token;
}

std::string WsapiClient::token() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_token;
}

std::string WsapiClient::call(const char *function, const std::string &body)
{
    std::string domain, token;
    {
        // Both are copied under one lock, which is released before the transfer so that a slow
        // server does not block other threads.
        std::lock_guard<std::mutex> lock(m_mutex);
        domain = m_domain;
        token = m_token;
    }
    if (domain.empty())
        return std::string();
    CURL *curl = threadHandle();
    if (!curl)
        return std::string();

    const std::string url = domain + "/wsapi/" + function;
    const std::string noProxy = noProxyList();
    curl_slist *headers = nullptr;
    headers = curl_slist_append(headers, "Content-Type: application/x-www-form-urlencoded");
    // An empty value removes the header libcurl may add to larger posts, which would make it wait
    // for the server's consent before sending the body.
    headers = curl_slist_append(headers, "Expect:");
    if (!token.empty())
        headers = curl_slist_append(headers, ("X-Wsapi-Token: " + token).c_str());

    ReplySink sink;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Keeps libcurl from using signals for time-outs, which do not suit a program with several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_NOPROXY, noProxy.c_str());
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    // libcurl keeps only the pointer, so body must stay unchanged until perform() returns; the
    // header list must live as long.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS,
                     timeoutFromEnvironment("KOVA_WSAPI_CONNECT_TIMEOUT_MS", DefaultConnectTimeoutMs));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS,
                     timeoutFromEnvironment("KOVA_WSAPI_TIMEOUT_MS", DefaultTotalTimeoutMs));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);

    const CURLcode result = perform(curl);
    // Remains 0 when no response arrived, which the range check below rejects. Redirects are not
    // followed, so a 3xx status also gives the empty string.
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_slist_free_all(headers);
    if (result != CURLE_OK || sink.tooLarge || status < 200 || status > 299)
        return std::string();
    return std::move(sink.body);
}
