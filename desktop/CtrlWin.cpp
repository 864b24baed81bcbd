/*
 * Builds the bar's buttons, sliders and time labels, then wires them to the player and lays them
 * out. While the progress slider is dragged, each new value goes to the player and is then kept in
 * m_sliderPos; the release clears m_sliderHeld and sends the kept value once more through
 * signal_Playtime. The controls have to exist before connectToPlayer and buildLayout run, since
 * both use the member pointers.
 */
#include "desktop/CtrlWin.h"

#include "desktop/MySlider.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

QString ctrlButtonStyle(const QString &picture)
{
    // One arg call fills both %1 marks: "StopBtn" gives StopBtn.png and StopBtnHover.png.
    return QStringLiteral("QPushButton:enabled{border-image: url(:/images/%1.png);"
                          "min-height:20px;max-height:20px;min-width:20px;max-width:20px;}"
                          "QPushButton:Hover{border-image: url(:images/%1Hover.png);}")
        .arg(picture);
}

CtrlWin::CtrlWin(QWidget *parent)
    : QWidget(parent)
{
    resize(640, 60);
    m_pauseBtn = pictureButton(QStringLiteral("PauseBtn"), QObject::tr("Pause"));
    m_stopBtn = pictureButton(QStringLiteral("StopBtn"), QObject::tr("Stop"));
    m_openBtn = pictureButton(QStringLiteral("OpenFileBtn"), QObject::tr("Open"));
    m_hideBtn = pictureButton(QStringLiteral("HideBtn"), QObject::tr("Hide"));
    m_fullScreenBtn = pictureButton(QStringLiteral("FullScreen"), QObject::tr("FullScreen"));
    m_screenShotBtn = pictureButton(QStringLiteral("PrintScreen"), QObject::tr("ScreenShot"));
    // An explicit hide keeps this button from appearing together with the bar, which shows its
    // other children.
    m_hideBtn->hide();

    m_playSlider = new MySlider(Qt::Horizontal, this);
    m_playSlider->setToolTip(QObject::tr("AdjustProgress"));
    m_volumeSlider = new QSlider(Qt::Horizontal);
    m_volumeSlider->setToolTip(QObject::tr("AdjustSound"));
    // Ranges and start values are set before any connection exists, so the player gets no
    // valueChanged for them, not even for the volume of 50. The progress start of 0 agrees with
    // the initial m_sliderPos.
    m_playSlider->setRange(0, 1000);
    m_playSlider->setValue(0);
    m_volumeSlider->setRange(0, 100);
    m_volumeSlider->setValue(50);

    m_timeLabel = new QLabel(QObject::tr("00:00:00"), this);
    m_totalLabel = new QLabel(QObject::tr("/00:00:00"), this);
    m_timeLabel->setMaximumWidth(55);
    m_totalLabel->setMaximumWidth(55);

    connectToPlayer(parent);
    buildLayout();
    m_background.load(QStringLiteral(":/images/MainWinBottom.png"), "PNG");
    show();
}

QPushButton *CtrlWin::pictureButton(const QString &picture, const QString &toolTip)
{
    // The bar is the parent and so deletes the button.
    auto *button = new QPushButton(this);
    button->setStyleSheet(ctrlButtonStyle(picture));
    button->setToolTip(toolTip);
    return button;
}

void CtrlWin::connectToPlayer(QWidget *player)
{
    // The player is known only as a widget with these slots, so they are named. The
    // player hears a progress change before the bar remembers it.
    if (player) {
        // Connections by name are checked only at run time: a slot missing from the player costs a
        // warning and that one connection, not a compile error.
        connect(m_pauseBtn, SIGNAL(clicked()), player, SLOT(SlotPauseContinueBtn()));
        connect(m_stopBtn, SIGNAL(clicked()), player, SLOT(SlotStopBtn()));
        connect(m_openBtn, SIGNAL(clicked()), player, SLOT(SlotOpenBtn()));
        connect(m_hideBtn, SIGNAL(clicked()), player, SLOT(SlotHideBtn()));
        connect(m_fullScreenBtn, SIGNAL(clicked()), player, SLOT(SlotFullScreenBtn()));
        connect(m_screenShotBtn, SIGNAL(clicked()), player, SLOT(SlotScreenShotBtn()));
        connect(m_volumeSlider, SIGNAL(valueChanged(int)), player, SLOT(slotVolumeSlider(int)));
    }
    connect(m_playSlider, &QSlider::sliderPressed, this, &CtrlWin::slotPlaySlider_move);
    connect(m_playSlider, &QSlider::sliderReleased, this, &CtrlWin::slotPlaySlider_control);
    if (player) {
        connect(m_playSlider, SIGNAL(valueChanged(int)), player, SLOT(slotPlaySlider(int)));
        // The same slot serves dragging and release, so the player gets the final position again
        // on release even if the value has not changed since.
        connect(this, SIGNAL(signal_Playtime(int)), player, SLOT(slotPlaySlider(int)));
    }
    connect(m_playSlider, &QSlider::valueChanged, this, &CtrlWin::slotPlaySlider_bak);
}

void CtrlWin::buildLayout()
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(1, 1, 1, 1);
    auto *buttons = new QHBoxLayout;
    // The stretch takes the spare width and pushes the labels and buttons to the right.
    buttons->addStretch(8);
    // The hide button stays out of the row and takes no place.
    const QList<QWidget *> row{m_timeLabel, m_totalLabel,   m_pauseBtn,     m_stopBtn,
                               m_openBtn,   m_screenShotBtn, m_fullScreenBtn};
    for (QWidget *w : row)
        buttons->addWidget(w);
    auto *sliders = new QHBoxLayout;
    // Stretch factors 4 and 1 share the width: of 600 free pixels about 480 go to progress and 120
    // to volume.
    sliders->addWidget(m_playSlider, 4);
    sliders->addWidget(m_volumeSlider, 1);
    grid->addLayout(buttons, 0, 0);
    grid->addLayout(sliders, 1, 0);
}

void CtrlWin::slotPlaySlider_control()
{
    // Cleared before the signal, so the player's slot already finds the slider released.
    m_sliderHeld = 0;
    emit signal_Playtime(m_sliderPos);
}

void CtrlWin::slotPlaySlider_move()
{
    m_sliderHeld = 1;
}

void CtrlWin::slotPlaySlider_bak(int value)
{
    // Also runs when the value is set from code, so m_sliderPos follows the slider and not just
    // the user's drags.
    m_sliderPos = value;
}

void CtrlWin::mousePressEvent(QMouseEvent *)
{
}

void CtrlWin::mouseReleaseEvent(QMouseEvent *)
{
}

void CtrlWin::mouseMoveEvent(QMouseEvent *)
{
}

void CtrlWin::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Drawn unscaled from the top left corner; if the picture failed to load, nothing is drawn.
    painter.drawPixmap(0, 0, m_background);
}
