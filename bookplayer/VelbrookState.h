#ifndef VELBROOKSTATE_H
#define VELBROOKSTATE_H

#include <QRect>
#include <QString>

class mp3Player;
class readPen;

// The talking-book player's program-wide values; each lives for the whole process and
// reset() puts them back for a test.
namespace velbrook {
extern QString bookTitle;
extern int pagesPerView;
extern QString typedPageNumber;
extern QRect doubleViewGeometry;
extern bool fullScreenMode;
extern int screenWidth;
extern int screenHeight;
// The reader whose pages the page labels test, and the one playback engine.
extern readPen *reader;
extern mp3Player *player;

void reset();
} // namespace velbrook

#endif
