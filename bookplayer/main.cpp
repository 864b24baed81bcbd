/*
 * Runs the event loop around one player and one shelf, and skips it when open() yields no shelf.
 */
#include "bookplayer/Book.h"
#include "bookplayer/VelbrookEntry.h"
#include "bookplayer/VelbrookState.h"
#include "bookplayer/mp3Player.h"

#include <QApplication>
#include <QDir>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    app.setAutoSipEnabled(true);
    VelbrookEntry::prepare(app);

    mp3Player player;
    velbrook::player = &player;
    std::unique_ptr<Book> shelf = VelbrookEntry::open(QDir::currentPath(), app.arguments().mid(1));
    if (!shelf)
        return 0;
    app.exec();
    // The shelf goes first, so code run during its destruction still finds a live player.
    shelf.reset();
    velbrook::player = nullptr;
    return 1;
}
