// Stands in for the desktop program in the updater's tests: notes its start in
// "standin.log" beside itself (process id, size of its own file, working folder) and
// runs until it is ended. "--ignore-term" makes it deaf to a polite end.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--ignore-term") == 0)
        std::signal(SIGTERM, SIG_IGN);
    // Started by its full path, as the updater and the tests start it.
    const char *self = argv[0];
    struct stat info = {};
    stat(self, &info);
    char here[4096] = {};
    if (!getcwd(here, sizeof here))
        here[0] = '\0';
    std::string log(self);
    log = log.substr(0, log.rfind('/')) + "/standin.log";
    if (FILE *out = std::fopen(log.c_str(), "a")) {
        std::fprintf(out, "%d %lld %s\n", int(getpid()), static_cast<long long>(info.st_size), here);
        std::fclose(out);
    }
    for (;;)
        pause();
}
