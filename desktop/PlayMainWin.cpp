#include "desktop/PlayMainWin.h"

#include "desktop/CtrlWin.h"

#include <QGridLayout>
#include <QHBoxLayout>

PlayMainWin::PlayMainWin(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    resize(640, 540);
    setMinimumSize(270, 72);
    auto *videoArea = new QWidget(this);
    auto *controlArea = new QWidget(this);
    // The bar connects to this window's slots, so this window is its parent first.
    m_ctrlWin = new CtrlWin(this);
    // The bar keeps the height of its background; the video area takes the rest.
    controlArea->setFixedHeight(60);
    auto *controlLayout = new QHBoxLayout(controlArea);
    controlLayout->setContentsMargins(0, 0, 0, 0);
    controlLayout->addWidget(m_ctrlWin);
    auto *outer = new QGridLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(videoArea, 1, 0, 12, 1);
    outer->addWidget(controlArea, 13, 0);
}

void PlayMainWin::SlotPauseContinueBtn()
{
}

void PlayMainWin::SlotStopBtn()
{
}

void PlayMainWin::SlotOpenBtn()
{
}

void PlayMainWin::SlotHideBtn()
{
}

void PlayMainWin::SlotFullScreenBtn()
{
}

void PlayMainWin::SlotScreenShotBtn()
{
}

void PlayMainWin::slotVolumeSlider(int)
{
}

void PlayMainWin::slotPlaySlider(int)
{
}
