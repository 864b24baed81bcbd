/*
 * Carries out the program's start in two calls: prepare() fills the screen size globals and
 * installs the translations, then open() builds the shelf and has its reader load and show the
 * first book found. prepare() belongs first, as tr() texts fetched while widgets are built are
 * otherwise untranslated.
 */
#include "bookplayer/VelbrookEntry.h"

#include "bookplayer/Book.h"
#include "bookplayer/ReaderRules.h"
#include "bookplayer/VelbrookState.h"
#include "bookplayer/readPen.h"
#include "platform/PromptService.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTranslator>

namespace VelbrookEntry {

void prepare(QCoreApplication &app)
{
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        // The virtual geometry spans the whole virtual desktop: two screens of 1920 side by side
        // give 3840.
        velbrook::screenWidth = screen->virtualGeometry().width();
        velbrook::screenHeight = screen->virtualGeometry().height();
    }
    for (const char *name : {"qt_zh_CN.qm", "lorQuill.qm"}) {
        // The application owns the translators, so they live as long as they are installed. Qt
        // searches the latest one first, which gives lorQuill.qm precedence.
        auto *translator = new QTranslator(&app);
        if (translator->load(QString::fromLatin1(name), QStringLiteral(":/qm")))
            app.installTranslator(translator);
    }
}

std::unique_ptr<Book> open(const QString &current, const QStringList &arguments)
{
    auto shelf = std::make_unique<Book>(current);
    const QString folder = ReaderRules::bookFolder(current, arguments);
    const QString name = ReaderRules::firstBook(folder);
    if (name.isEmpty()) {
        PromptService::message(nullptr, QMessageBox::Information, QStringLiteral("提示"),
                               QStringLiteral("文件打开失败！"), QMessageBox::Ok);
        // Returning here also destroys the shelf built above.
        return nullptr;
    }
    shelf->reader()->loadBookFile(folder + QLatin1Char('/') + name);
    shelf->reader()->show();
    return shelf;
}

} // namespace VelbrookEntry
