#ifndef QPENCOLORLAB_H
#define QPENCOLORLAB_H

#include <QColor>
#include <QDialog>
#include <QPoint>

#include <array>

class QButtonGroup;
class QImage;
class QPushButton;
class QTimer;

// The pen colour palette: eight colour buttons in a narrow frameless window. Choosing
// one announces its colour and slides the chosen button sideways out of the column;
// the window slides into place on a timer and hides 1.5 s after the pointer left it.
class QPenColorLab : public QDialog
{
    Q_OBJECT
public:
    explicit QPenColorLab(QWidget *parent = nullptr);
    ~QPenColorLab() override;

    // Slides the window from where it stands to target, in direction 1 (growing x),
    // -1 (shrinking x) or 0 (no slide), and shows it.
    void slideIn(const QPoint &target, int direction);

    QColor colour() const { return penColor; }
    int direction() const { return slideDirection; }
    QPoint target() const { return targetPos; }
    QPushButton *button(int index) const { return buttons.at(size_t(index)); }
    QPoint restingPlace(int index) const;
    QTimer *windowSlideTimer() const { return windowTimer; }
    QTimer *buttonSlideTimer() const { return buttonTimer; }
    QTimer *hidingTimer() const { return hideTimer; }
    // The short pauses after the window's slide and before it hides.
    QTimer *settlingTimer() const { return settleTimer; }
    QTimer *closingTimer() const { return closeTimer; }

signals:
    void sigPenColorParams(QColor colour);

public slots:
    void sltHidePenColorLab();
    void sltStartHideTimer(int ms);
    void sltStartHideTimer();
    void sltStopHideTimer();
    void sltShowBtn();
    void sltShowWin();
    void sltSetPenColor(bool on);
    void slt_blackBtn(bool checked);
    void slt_whiteBtn(bool checked);
    void slt_redBtn(bool checked);
    void slt_yellowBtn(bool checked);
    void slt_greenBtn(bool checked);
    void slt_lightBlue(bool checked);
    void slt_blueBtn(bool checked);
    void slt_purpleBtn(bool checked);

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void choose(int index, bool checked);
    void startButtonSlide();
    void finishHiding();

    QColor penColor;
    QPoint targetPos;
    int slideDirection = 0;
    int buttonX = 20;
    int firstButtonY = 6;
    int slidingX = 20;
    int buttonSlideInterval = 30;
    int slideStep = 4;
    int buttonGap = -19;
    QTimer *windowTimer = nullptr;
    QTimer *buttonTimer = nullptr;
    QTimer *hideTimer = nullptr;
    QImage *background = nullptr;
    int buttonWidth = 54;
    int buttonHeight = 76;
    std::array<QPushButton *, 8> buttons{};
    QButtonGroup *colourGroup = nullptr;
    // The two short pauses run on the event loop, so a press on the board that hides
    // the palette never holds up the window.
    QTimer *settleTimer = nullptr;
    QTimer *closeTimer = nullptr;
};

#endif
