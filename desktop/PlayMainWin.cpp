#include "desktop/PlayMainWin.h"

PlayMainWin::PlayMainWin(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
}
