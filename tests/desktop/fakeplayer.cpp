// A stand-in for the media player in slave mode. It records its arguments and every
// command line in the file named by KOVA_FAKE_PLAYER_LOG and answers like the player:
//   KOVA_FAKE_PLAYER_MODE=answer (default)  queries answered from its own position
//                         quiet             queries go unanswered
//                         fail              ends at once with exit code 1
//   KOVA_FAKE_POS, KOVA_FAKE_LENGTH         the answers' texts (default "0.0", "6.00")
// "say <text>" prints the text, so a test can hand the window any answer it likes.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

FILE *g_log = nullptr;

void record(const char *kind, const std::string &text)
{
    if (!g_log)
        return;
    std::fprintf(g_log, "%s:%s\n", kind, text.c_str());
    std::fflush(g_log);
}

void answer(const std::string &line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// A 4 x 4 picture, so a shot can be put on a board.
const unsigned char kShot[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
    0x52, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x04, 0x08, 0x02, 0x00, 0x00, 0x00, 0x26,
    0x93, 0x09, 0x29, 0x00, 0x00, 0x00, 0x10, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0x78,
    0xe0, 0xa0, 0x00, 0x47, 0x0c, 0xc4, 0x71, 0x00, 0x14, 0x52, 0x14, 0x01, 0xbc, 0x6d, 0xbf,
    0x37, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

std::string envOr(const char *name, const char *fallback)
{
    const char *value = std::getenv(name);
    return value && *value ? value : fallback;
}

}

int main(int argc, char *argv[])
{
    const std::string logPath = envOr("KOVA_FAKE_PLAYER_LOG", "");
    if (!logPath.empty())
        g_log = std::fopen(logPath.c_str(), "a");
    for (int i = 1; i < argc; ++i)
        record("arg", argv[i]);
    const std::string mode = envOr("KOVA_FAKE_PLAYER_MODE", "answer");
    if (mode == "fail") {
        answer("Cannot open file");
        return 1;
    }
    // The player greets on start; its first output starts the window's queries.
    if (mode == "answer")
        answer("Playing fake.");
    std::string position = envOr("KOVA_FAKE_POS", "0.0");
    const std::string length = envOr("KOVA_FAKE_LENGTH", "6.00");
    int shots = 0;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, stdin)) {
        std::string line(buffer);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        record("cmd", line);
        if (line.rfind("say ", 0) == 0) {
            answer(line.substr(4));
        } else if (line == "quit") {
            answer("\nExiting... (Quit)");
            return 0;
        } else if (line.rfind("seek ", 0) == 0) {
            position = line.substr(5, line.find(' ', 5) - 5);
        } else if (line == "screenshot") {
            char name[32];
            std::snprintf(name, sizeof name, "shot%04d.png", ++shots);
            if (FILE *shot = std::fopen(name, "wb")) {
                std::fwrite(kShot, 1, sizeof kShot, shot);
                std::fclose(shot);
            }
            answer(std::string("*** screenshot '") + name + "' ***");
        } else if (mode == "answer") {
            if (line == "get_time_pos")
                answer("ANS_TIME_POSITION=" + position);
            else if (line == "get_time_length")
                answer("ANS_LENGTH=" + length);
            else if (line == "get_percent_pos")
                answer("ANS_PERCENT_POSITION=" + std::to_string(std::atoi(position.c_str()) * 100 / 6));
        }
    }
    return 0;
}
