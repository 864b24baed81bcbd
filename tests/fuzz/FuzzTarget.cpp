// One libFuzzer target; KOVA_FUZZ_ENTRY names the reader (tests/fuzz/ReaderEntries.h).
#include "main/ProgramResources.h"
#include "tests/fuzz/ReaderEntries.h"

#include <QApplication>
#include <QDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {
ReaderEntries::Entry entry = nullptr;

void quietMessages(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", qPrintable(text));
        std::abort();
    }
}
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("KOVA_SHM_PREFIX", QByteArray("fuzz_") + QByteArray::number(QCoreApplication::applicationPid()) + '_');
    qInstallMessageHandler(quietMessages);
    // Never destroyed: at exit Qt's own clean-up would run after the statics it needs.
    static QApplication *app = new QApplication(*argc, *argv);
    Q_UNUSED(app)
    registerProgramResources();
    // The working folder moves the current folder; inputs named on the command line are
    // found from where the program started.
    const QString started = QDir::currentPath();
    ReaderEntries::setUp();
    QDir::setCurrent(started);
    entry = ReaderEntries::entryNamed(QStringLiteral(KOVA_FUZZ_ENTRY));
    return entry ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const ReaderEntries::Result result =
        entry(QByteArray(reinterpret_cast<const char *>(data), int(size)));
    if (!result.fault.isEmpty()) {
        std::fprintf(stderr, "reader fault: %s\n", qPrintable(result.fault));
        std::abort();
    }
    return 0;
}
