/*
 * Hands print jobs to one function looked up at run time in a separately loaded module. print()
 * and available() share the lookup; where it gives null, print() answers false just as it does for
 * a job that was not printed, so available() is what tells the two apart.
 */
#include "main/PrintLibrary.h"

#include "platform/LoadedEntries.h"
#include "printentry/PrintEntry.h"

#include <QCoreApplication>

namespace {

// The module where the installation says, else beside the program's own file, else by its
// name the way the system finds libraries. Never unloaded.
PrintEntryPrint printLibraryEntry()
{
    struct Entries
    {
        PrintEntryPrint entry = nullptr;
    };
    // Built on the first call only, even when two threads arrive together; later calls reuse the
    // same table.
    static const LoadedEntries<Entries> library(
        [](SharedModule &module) {
            return module.loadProgramModule(QStringLiteral("Libraries/PrintEntry"), QStringLiteral("libPrintEntry.so"));
        },
        [](const SharedModule &module, Entries &t) { return module.resolve("printEntryPrint", t.entry); },
        "[print] no printing:");
    return library.entries() ? library.entries()->entry : nullptr;
}

}

bool PrintLibrary::print(const QVector<QImage> &pages, QWidget *parent, const Preset &preset,
                         const DialogRunner &runDialog)
{
    PrintEntryPrint entry = printLibraryEntry();
    // Without an entry point the && stops here, so no dialog is run and neither callback is
    // touched.
    return entry && entry(&pages, parent, &preset, &runDialog);
}

bool PrintLibrary::available()
{
    return printLibraryEntry() != nullptr;
}

QString PrintLibrary::missingText()
{
    return QCoreApplication::translate("PrintLibrary",
                                       "Nothing can be printed: the print module (libPrintEntry.so) is missing "
                                       "or cannot be loaded.");
}
