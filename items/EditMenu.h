#ifndef EDITMENU_H
#define EDITMENU_H

#include <QWidget>

class QImage;
class QPushButton;
class QTimer;

// The edit bar of a selected item, opened from the item's menu handle. Its buttons only
// hide the bar and call the board window's item commands; which of them are enabled
// follows the current page's selection. It hides itself half a second after the
// pointer leaves it.
class EditMenu : public QWidget
{
    Q_OBJECT
public:
    explicit EditMenu(QWidget *parent = nullptr);
    ~EditMenu() override;

    // Sets the buttons for the present selection and shows the bar.
    void showForSelection();

    QPushButton *cutButton() const { return m_cut; }
    QPushButton *copyButton() const { return m_copy; }
    QPushButton *pasteButton() const { return m_paste; }
    QPushButton *combineButton() const { return m_combine; }
    QPushButton *cancelCombineButton() const { return m_cancelCombine; }
    QPushButton *stickButton() const { return m_stick; }
    QPushButton *cancelStickButton() const { return m_cancelStick; }
    QPushButton *saveAsButton() const { return m_saveAs; }
    QTimer *hideTimer() const { return m_hideTimer; }
    // How long the bar stays once the pointer has left (500 ms).
    void setHideDelay(int ms) { m_hideDelayMs = ms; }

public slots:
    void mTimerOutHide();

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QPushButton *makeButton(const char *base, int y, const char *command);

    QImage *m_background;
    QPushButton *m_cut;
    QPushButton *m_copy;
    QPushButton *m_paste;
    QPushButton *m_combine;
    QPushButton *m_cancelCombine;
    QPushButton *m_stick;
    QPushButton *m_cancelStick;
    QPushButton *m_saveAs;
    QTimer *m_hideTimer;
    QWidget *m_target;
    int m_buttonWidth = 56;
    int m_buttonHeight = 16;
    int m_hideDelayMs = 500;
};

// The style sheet of an edit bar button: its picture per state under
// ":/images/editimage/"; the pressed and hovered picture ends in `active`.
QString editButtonStyle(const QString &base, const QString &active = QStringLiteral("_p_or_h"));
// A button of an edit bar: no focus, 56 x 16, checkable, pointing hand, its pictures.
QPushButton *makeEditBarButton(QWidget *bar, const QString &base, int x, int y,
                               const QString &active = QStringLiteral("_p_or_h"));

#endif
