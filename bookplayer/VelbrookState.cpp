/*
 * Defines the shared globals with their start values. reset() repeats these values, so a changed
 * default must be changed in both places; it clears the two pointers without deleting what they
 * point to.
 */
#include "bookplayer/VelbrookState.h"

namespace velbrook {
QString bookTitle;
int pagesPerView = 2;
QString typedPageNumber;
QRect doubleViewGeometry;
bool fullScreenMode = false;
int screenWidth = 0;
int screenHeight = 0;
readPen *reader = nullptr;
mp3Player *player = nullptr;

void reset()
{
    bookTitle.clear();
    pagesPerView = 2;
    typedPageNumber.clear();
    doubleViewGeometry = QRect();
    fullScreenMode = false;
    screenWidth = 0;
    screenHeight = 0;
    reader = nullptr;
    player = nullptr;
}
} // namespace velbrook
