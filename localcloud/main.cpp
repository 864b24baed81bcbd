/*
 * Starts the local cloud as a console program: it reads the port and host from the command line,
 * builds the data set, binds the server and then runs it until it returns. The order matters,
 * because the bound port is announced only once binding has succeeded and before the server takes
 * over the thread. The exit status is 2 for a bad port, 1 when binding or running fails and 0
 * otherwise.
 */
#include "localcloud/CloudData.h"
#include "localcloud/CloudServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

namespace {

// This text is what --help prints, so it has to be kept in step with the endpoints and fault kinds
// the server accepts.
const char *Description =
    "The development cloud of TZDesk: the web service, downloads, the chunked upload and\n"
    "the portal pages on one loopback port, answered from a built-in data set.\n"
    "\n"
    "Start it before TZDesk (scripts/run.sh does): localcloud --port 8765\n"
    "The program's default portal is http://127.0.0.1:8765.\n"
    "\n"
    "Users (password 123456 for all): student (type 1), teacher (type 2), parent (type 3,\n"
    "with children), headmaster (type 7), kinder (type 2, kindergarten classes);\n"
    "inactive is refused with 1003, locked with 1002.\n"
    "\n"
    "Endpoints: POST /wsapi/{function}; GET /files/...; POST /upload; other GETs are portal\n"
    "pages. For tests: GET /__log (JSON, in order), POST /__reset,\n"
    "POST /__fault?function=F&kind=K[&root=R][&code=C] with K one of wrong-root,\n"
    "wrong-code, malformed, empty, no-answer, reply (the request body is the reply) or\n"
    "none; F is a function name, \"upload\" or \"files\". GET /__uploaded?name=N.\n"
    "Faults of one file: function=files&path=/files/...&kind=K, K one of stall (after=N\n"
    "bytes), trickle (after=N bytes every interval=MS), cut (after=N bytes), status\n"
    "(status=S), redirect (location=L, status=3xx), whole-file (200 to a Range), range-416,\n"
    "type (type=T), no-length (chunked); the request body is the body sent; times=N limits it to N requests.\n"
    "Faults of the upload server: function=upload&kind=K[&op=O][&skip=N][&times=N], O an\n"
    "operate_type (init, get_offset, upload, cancel), skip=N lets N such requests pass first;\n"
    "K one of no-answer, late (interval=MS), server-error (code=3xxx&msg=M), other-name,\n"
    "not-xml, short-offset (after=N bytes taken back, still 4002), no-complete (4001 at the\n"
    "size), no-code, or the general ones above.";

}

int main(int argc, char *argv[])
{
    // Must exist before the parser runs, since process() takes its arguments from the application
    // object.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("localcloud"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromUtf8(Description));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("Port to listen on; 0 picks a free one."),
                                        QStringLiteral("port"), QStringLiteral("8765"));
    const QCommandLineOption hostOption(QStringLiteral("host"),
                                        QStringLiteral("Address to listen on."),
                                        QStringLiteral("address"), QStringLiteral("127.0.0.1"));
    parser.addOption(portOption);
    parser.addOption(hostOption);
    // On --help or an unknown option process() prints its message and ends the program itself, so
    // the code below sees only a command line that parsed.
    parser.process(app);

    bool ok = false;
    const int port = parser.value(portOption).toInt(&ok);
    // The flag catches text that is no number, such as "80x", and the range catches numbers like
    // 65536 that parse but are no port. Zero passes, as it asks for a free port.
    if (!ok || port < 0 || port > 65535) {
        std::fprintf(stderr, "localcloud: bad port \"%s\"\n", qPrintable(parser.value(portOption)));
        return 2;
    }
    // Kept in a named string because the c_str() pointers in the messages below are valid only
    // while it lives.
    const std::string host = parser.value(hostOption).toStdString();

    CloudData::instance();   // build the data set before the first request
    CloudServer server;
    // Gives the port really in use, or a negative value on failure. With --port 0 it differs from
    // the requested one, so the success message prints bound and not port.
    const int bound = server.bind(host, port);
    if (bound < 0) {
        std::fprintf(stderr, "localcloud: cannot listen on %s:%d\n", host.c_str(), port);
        return 1;
    }
    std::printf("localcloud listening on http://%s:%d\n", host.c_str(), bound);
    // Output to a pipe or file is usually buffered in full, so without the flush a script waiting
    // for this line to learn the port might not see it while the server runs.
    std::fflush(stdout);
    return server.run() ? 0 : 1;
}
