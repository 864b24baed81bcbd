// Playing a file handed over by the board. The window keeps the file as its play list;
// the playing itself comes with the media player.
#include "desktop/PlayMainWin.h"

void PlayMainWin::SlotPlayBtn(QString file)
{
    SlotStopBtn();
    m_playList = QStringList{file};
}
