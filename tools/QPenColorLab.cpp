/*
 * Runs a small colour palette window from timers. slideIn starts the window timer, sltShowWin
 * steps the window to its target, and after a short pause sltShowBtn slides the checked button out
 * of the column. Picking a colour goes through the toggled slots to choose, which stores it,
 * starts the same button slide and emits the colour. Hiding has two stages, first putting the
 * buttons back and then closing after a pause, and slideIn cancels a hide that is still pending.
 * Button index, picture row and palette entry share one numbering, so they must be reordered
 * together.
 */
#include "tools/QPenColorLab.h"

#include "main/ProgramGlobals.h"

#include <QButtonGroup>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

namespace {
// The button pictures, normal and checked, as the artwork names them.
const char *const Pictures[8][2] = {
    {"black.png", "black_checked.png"},         {"white.png", "white_checked.png"},
    {"red.png", "red_Checked.png"},             {"yellow.png", "yellow_checked.png"},
    {"green.png", "green_checked.png"},         {"lightBlue.png", "lightBlue_checked.png"},
    {"blue.png", "blue_checked.png"},           {"purple.png", "purple_chekcked.png"}};
const int PauseMs = 100;
}

QPenColorLab::QPenColorLab(QWidget *parent)
    : QDialog(parent)
    , penColor(0, 0, 0, 255)
{
    setFixedSize(94, 486);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    background = new QImage(QStringLiteral(":/images/penBtnPic/penColorLabBkPic.png"));

    // Has no parent, unlike the buttons and timers, so the destructor deletes it. Being exclusive,
    // it unchecks the old button when a new one is checked, and choose relies on getting both
    // toggles.
    colourGroup = new QButtonGroup;
    colourGroup->setExclusive(true);
    for (int i = 0; i < 8; ++i) {
        auto *b = new QPushButton(this);
        b->setCursor(Qt::PointingHandCursor);
        b->setGeometry(QRect(restingPlace(i), QSize(buttonWidth, buttonHeight)));
        // A checked button matches both rules; the later one wins, so the checked rule has to stay
        // second.
        b->setStyleSheet(QStringLiteral("QPushButton:enabled{border-image:url(:/images/penBtnPic/%1);}"
                                        "QPushButton:checked{border-image:url(:/images/penBtnPic/%2);}")
                             .arg(QLatin1String(Pictures[i][0]), QLatin1String(Pictures[i][1])));
        b->setCheckable(true);
        colourGroup->addButton(b, i);
        buttons[size_t(i)] = b;
    }
    // Checked before the signals are connected, so that building the palette neither announces a
    // colour nor starts a slide.
    buttons[0]->setChecked(true);
    connect(buttons[0], &QPushButton::toggled, this, &QPenColorLab::slt_blackBtn);
    connect(buttons[1], &QPushButton::toggled, this, &QPenColorLab::slt_whiteBtn);
    connect(buttons[2], &QPushButton::toggled, this, &QPenColorLab::slt_redBtn);
    connect(buttons[3], &QPushButton::toggled, this, &QPenColorLab::slt_yellowBtn);
    connect(buttons[4], &QPushButton::toggled, this, &QPenColorLab::slt_greenBtn);
    connect(buttons[5], &QPushButton::toggled, this, &QPenColorLab::slt_lightBlue);
    connect(buttons[6], &QPushButton::toggled, this, &QPenColorLab::slt_blueBtn);
    connect(buttons[7], &QPushButton::toggled, this, &QPenColorLab::slt_purpleBtn);

    hideTimer = new QTimer(this);
    buttonTimer = new QTimer(this);
    windowTimer = new QTimer(this);
    windowTimer->setInterval(buttonSlideInterval);
    hideTimer->setSingleShot(true);
    connect(hideTimer, &QTimer::timeout, this, &QPenColorLab::sltHidePenColorLab);
    connect(buttonTimer, &QTimer::timeout, this, &QPenColorLab::sltShowBtn);
    connect(windowTimer, &QTimer::timeout, this, &QPenColorLab::sltShowWin);

    settleTimer = new QTimer(this);
    settleTimer->setSingleShot(true);
    settleTimer->setInterval(PauseMs);
    connect(settleTimer, &QTimer::timeout, this, &QPenColorLab::startButtonSlide);
    closeTimer = new QTimer(this);
    closeTimer->setSingleShot(true);
    closeTimer->setInterval(PauseMs);
    connect(closeTimer, &QTimer::timeout, this, &QPenColorLab::finishHiding);
}

QPenColorLab::~QPenColorLab()
{
    delete colourGroup;
    delete background;
}

QPoint QPenColorLab::restingPlace(int index) const
{
    // The gap is negative, so neighbours overlap by 19 pixels and the step is 76 - 19 = 57. Button
    // 0 stands at y 6 and button 7 at 6 + 7 * 57 = 405, ending at 481 within the window's 486.
    return QPoint(buttonX, firstButtonY + index * (buttonHeight + buttonGap));
}

void QPenColorLab::slideIn(const QPoint &target, int direction)
{
    // Without these two stops, a hide begun earlier would close the window while it slides in.
    closeTimer->stop();
    hideTimer->stop();
    targetPos = target;
    slideDirection = direction;
    windowTimer->start(buttonSlideInterval);
    show();
    raise();
}

void QPenColorLab::choose(int index, bool checked)
{
    // The button that lost the check goes straight back to the column; the newly checked one
    // carries on below.
    if (!checked) {
        buttons[size_t(index)]->move(restingPlace(index));
        return;
    }
    // Stored before the signal, so a receiver that asks colour() gets the new one.
    penColor = PenPalette.at(index);
    startButtonSlide();
    emit sigPenColorParams(penColor);
}

void QPenColorLab::startButtonSlide()
{
    slidingX = buttonX;
    buttonTimer->start(buttonSlideInterval);
}

void QPenColorLab::slt_blackBtn(bool checked) { choose(0, checked); }
void QPenColorLab::slt_whiteBtn(bool checked) { choose(1, checked); }
void QPenColorLab::slt_redBtn(bool checked) { choose(2, checked); }
void QPenColorLab::slt_yellowBtn(bool checked) { choose(3, checked); }
void QPenColorLab::slt_greenBtn(bool checked) { choose(4, checked); }
void QPenColorLab::slt_lightBlue(bool checked) { choose(5, checked); }
void QPenColorLab::slt_blueBtn(bool checked) { choose(6, checked); }
void QPenColorLab::slt_purpleBtn(bool checked) { choose(7, checked); }

void QPenColorLab::sltShowBtn()
{
    // Moves two pixels a tick between the limits 9 and 85 - 54 = 31. In direction 1 the button
    // goes from 20 through 22 and on to 32, and the next tick stops the timer; in direction -1 it
    // ends at 8. Resetting slidingX does not move the button, which stays out.
    if (slidingX > 9 && slidingX < 85 - buttonWidth) {
        slidingX += (slideStep / 2) * slideDirection;
        for (int i = 0; i < 8; ++i) {
            if (buttons[size_t(i)]->isChecked()) {
                buttons[size_t(i)]->move(slidingX, restingPlace(i).y());
                break;
            }
        }
    } else {
        buttonTimer->stop();
        slidingX = buttonX;
    }
    update();
}

void QPenColorLab::sltShowWin()
{
    if (slideDirection == 0) {
        windowTimer->stop();
        return;
    }
    const int x = pos().x() + slideDirection * slideStep;
    // A full step could pass the target, so the last one lands on it exactly: at x -2 with target
    // 0 and direction 1, the step would give 2 and the window moves to 0. Until then y is left
    // alone; the final move sets it too.
    if ((slideDirection == 1 && x >= targetPos.x()) || (slideDirection == -1 && x <= targetPos.x())) {
        windowTimer->stop();
        move(targetPos);
        settleTimer->start();
    } else {
        move(x, pos().y());
    }
}

void QPenColorLab::sltHidePenColorLab()
{
    windowTimer->stop();
    buttonTimer->stop();
    hideTimer->stop();
    // Also stops a pause still running after the window's slide, which would otherwise push the
    // checked button out again.
    settleTimer->stop();
    for (int i = 0; i < 8; ++i) {
        buttons[size_t(i)]->move(restingPlace(i));
        update();
    }
    closeTimer->start();
}

void QPenColorLab::finishHiding()
{
    if (!isHidden())
        hide();
}

void QPenColorLab::sltStartHideTimer(int ms)
{
    hideTimer->start(ms);
}

void QPenColorLab::sltStartHideTimer()
{
    sltStartHideTimer(1500);
}

void QPenColorLab::sltStopHideTimer()
{
    hideTimer->stop();
}

void QPenColorLab::sltSetPenColor(bool on)
{
    // Announces the current colour again without a new choice; switching off emits nothing.
    if (on)
        emit sigPenColorParams(penColor);
}

void QPenColorLab::enterEvent(QEvent *event)
{
    sltStopHideTimer();
    QDialog::enterEvent(event);
}

void QPenColorLab::leaveEvent(QEvent *event)
{
    sltStartHideTimer();
    QDialog::leaveEvent(event);
}

void QPenColorLab::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawImage(0, 0, *background);
}
