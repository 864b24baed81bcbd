// One small web-service call through the cloud library against the local cloud on
// loopback: the raw call, and the call with its reply read the way the wrappers read it.
#include "cloud/ServiceReply.h"
#include "netinterface/Tessaron_NetInterface.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

// Only the exact value "1" counts; an unset variable or any other value gives the full run.
bool tiny()
{
    const char *value = std::getenv("KOVA_BENCH_TINY");
    return value && std::strcmp(value, "1") == 0;
}

// localcloud on a free loopback port for the whole run.
class CloudProcess
{
public:
    // The server is started with port 0 and its address is read back from its first output line,
    // as the text after "listening on ". A failure on the way leaves m_url empty, which the
    // benchmarks take as the sign to skip.
    CloudProcess()
    {
        const char *dir = std::getenv("KOVA_BIN_DIR");
        const std::string program = std::string(dir && *dir ? dir : KOVA_BIN_DIR_DEFAULT) + "/localcloud";
        int out[2];
        if (pipe(out) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        char *argv[] = {const_cast<char *>(program.c_str()), const_cast<char *>("--port"),
                        const_cast<char *>("0"), nullptr};
        const int spawned = posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        // The parent must drop its own write end, or a server that exits without printing a line
        // would leave the read loop below waiting for an end of file that never comes.
        close(out[1]);
        if (spawned != 0) {
            // A failed posix_spawn leaves the pid unspecified, so it goes back to 0 for the
            // destructor's check.
            m_pid = 0;
            close(out[0]);
            return;
        }
        std::string line;
        char c;
        while (read(out[0], &c, 1) == 1 && c != '\n')
            line += c;
        close(out[0]);
        const std::string marker = "listening on ";
        const std::size_t at = line.find(marker);
        if (at != std::string::npos)
            m_url = line.substr(at + marker.size());
    }
    ~CloudProcess()
    {
        // The check matters because kill with pid 0 would signal this process's whole group.
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    const std::string &url() const { return m_url; }

private:
    pid_t m_pid = 0;
    std::string m_url;
};

// The eight-thread runs may enter here together: the static starts one server, and call_once makes
// latecomers wait until the library has its domain.
const std::string &cloudUrl()
{
    static CloudProcess cloud;
    static std::once_flag domain;
    std::call_once(domain, [] { wsapi_setDomainName(cloud.url().c_str()); });
    return cloud.url();
}

void BM_WsapiRoundTrip(benchmark::State &state)
{
    if (cloudUrl().empty()) {
        state.SkipWithError("localcloud did not start");
        return;
    }
    for (auto _ : state) {
        const char *reply = wsapi_getStageByGrade("G0003");
        if (!reply || !*reply) {
            state.SkipWithError("no reply");
            break;
        }
        benchmark::DoNotOptimize(reply);
    }
    state.SetItemsProcessed(state.iterations());
}

// Parsing the reply and decoding one field are inside the timed loop, so the difference from
// BM_WsapiRoundTrip is the cost of reading.
void BM_WsapiCallAndRead(benchmark::State &state)
{
    if (cloudUrl().empty()) {
        state.SkipWithError("localcloud did not start");
        return;
    }
    for (auto _ : state) {
        const ServiceReply reply = ServiceReply::fromLibrary(wsapi_getStageByGrade("G0003"));
        const QList<QDomElement> items = reply.items();
        if (!reply.succeeded() || items.isEmpty()) {
            state.SkipWithError("no reply");
            break;
        }
        benchmark::DoNotOptimize(ServiceReply::decodedField(items.first(), QStringLiteral("type_parent")));
    }
    state.SetItemsProcessed(state.iterations());
}

// The initializer runs before main, so both benchmarks are registered by then, each with one
// thread and with eight.
const bool registered = [] {
    for (auto *bench : {benchmark::RegisterBenchmark("BM_WsapiRoundTrip", BM_WsapiRoundTrip),
                        benchmark::RegisterBenchmark("BM_WsapiCallAndRead", BM_WsapiCallAndRead)}) {
        bench->Threads(1)->Threads(8)->UseRealTime()->Unit(benchmark::kMicrosecond);
        if (tiny())
            bench->Iterations(20);
    }
    return true;
}();

}

BENCHMARK_MAIN();
