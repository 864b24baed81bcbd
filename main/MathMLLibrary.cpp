#include "main/MathMLLibrary.h"

#include "mathentry/MathEntry.h"
#include "platform/SharedModule.h"

#include <QColor>
#include <QCoreApplication>
#include <QDebug>

namespace {

// The module where the installation says, else beside the program's own file, else by its
// name the way the system finds libraries. Never unloaded.
MathEntryRender mathMLLibraryEntry()
{
    static const MathEntryRender entry = [] {
        static SharedModule module;
        if (!module.loadProgramModule(QStringLiteral("Libraries/MathEntry"), QStringLiteral("libMathEntry.so"))) {
            qWarning().noquote() << "[equation] no formulas:" << module.errorString();
            return MathEntryRender(nullptr);
        }
        const auto found = reinterpret_cast<MathEntryRender>(module.resolve("mathEntryRender"));
        if (!found)
            qWarning() << "[equation] no entry point mathEntryRender in" << module.fileName();
        return found;
    }();
    return entry;
}

}

QImage MathMLLibrary::render(const QString &mathML, const QColor &colour)
{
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
