/*
 * Draws formulas through one function looked up at run time in a separately loaded module.
 * render() and available() share the lookup, which gives null when the module or its function
 * cannot be had, and both turn that null into their own answer.
 */
#include "main/MathMLLibrary.h"

#include "mathentry/MathEntry.h"
#include "platform/LoadedEntries.h"

#include <QColor>
#include <QCoreApplication>

namespace {

// The module where the installation says, else beside the program's own file, else by its
// name the way the system finds libraries. Never unloaded.
MathEntryRender mathMLLibraryEntry()
{
    struct Entries
    {
        MathEntryRender entry = nullptr;
    };
    // Built on the first call only, even when two threads arrive together, so nothing is loaded
    // before somebody asks for a formula or for available().
    static const LoadedEntries<Entries> library(
        [](SharedModule &module) {
            return module.loadProgramModule(QStringLiteral("Libraries/MathEntry"), QStringLiteral("libMathEntry.so"));
        },
        [](const SharedModule &module, Entries &t) { return module.resolve("mathEntryRender", t.entry); },
        "[equation] no formulas:");
    return library.entries() ? library.entries()->entry : nullptr;
}

}

QImage MathMLLibrary::render(const QString &mathML, const QColor &colour)
{
    // Stays a null image unless the module's function fills it through the pointer.
    QImage picture;
    if (MathEntryRender entry = mathMLLibraryEntry())
        entry(&mathML, &colour, &picture);
    return picture;
}

bool MathMLLibrary::available()
{
    return mathMLLibraryEntry() != nullptr;
}

QString MathMLLibrary::missingText()
{
    return QCoreApplication::translate("MathMLLibrary",
                                       "Equations cannot be shown: the equation module (libMathEntry.so) is "
                                       "missing or cannot be loaded.");
}
