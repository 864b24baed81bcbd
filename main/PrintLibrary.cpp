#include "main/PrintLibrary.h"

#include "platform/SharedModule.h"
#include "printentry/PrintEntry.h"

#include <QCoreApplication>
#include <QDebug>

namespace {

// The module where the installation says, else beside the program's own file, else by its
// name the way the system finds libraries. Never unloaded.
PrintEntryPrint printLibraryEntry()
{
    static const PrintEntryPrint entry = [] {
        static SharedModule module;
        if (!module.loadProgramModule(QStringLiteral("Libraries/PrintEntry"), QStringLiteral("libPrintEntry.so"))) {
            qWarning().noquote() << "[print] no printing:" << module.errorString();
            return PrintEntryPrint(nullptr);
        }
        const auto found = reinterpret_cast<PrintEntryPrint>(module.resolve("printEntryPrint"));
        if (!found)
            qWarning() << "[print] no entry point printEntryPrint in" << module.fileName();
        return found;
    }();
    return entry;
}

}

bool PrintLibrary::print(const QVector<QImage> &pages, QWidget *parent, const Preset &preset,
                         const DialogRunner &runDialog)
{
    PrintEntryPrint entry = printLibraryEntry();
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
