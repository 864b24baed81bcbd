#ifndef QIMAGEBUTTON_H
#define QIMAGEBUTTON_H

#include "tools/QImageMenu.h"

#include <QAbstractButton>
#include <QPixmap>

// A 38 x 38 button drawn from a picture per state (normal, pressed or checked, hover,
// disabled), with an optional centred icon and text, a tool tip that follows the
// pointer and an optional menu that opens under it when released.
class QImageButton : public QAbstractButton
{
    Q_OBJECT
public:
    // Which state picture a button in this state shows.
    enum class Picture { Normal, Pressed, Hover, Disabled };
    static Picture pictureFor(bool pressed, bool checked, bool enabled, bool hovered);

    QImageButton(QWidget *parent, const QString &toolTip, const QString &iconPath,
                 const QString &text, bool checkable = false, bool withMenu = false);

    void setNormalImage(const QString &path);
    // "default" stands for the program's own pressed and hover pictures.
    void setPressedImage(const QString &path);
    void setHoverImage(const QString &path);
    void setDisabledImage(const QString &path);

    QImageMenu *imageMenu() { return &menu; }
    bool isHovered() const { return hovered; }
    bool isPressedDown() const { return pressed; }
    void setToolTipOnMove(bool on) { toolTipOnMove = on; }
    // Where the menu opens: 31 pixels below the button's top-left corner on the screen.
    QPoint menuPosition() const;

signals:
    void sendButtonText(QString &text);
    void abhide();

public slots:
    void sendText();
    void SlotRelease();
    void menuhide();

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool pressed = false;
    bool hovered = false;
    QPixmap normalPicture;
    QPixmap pressedPicture;
    QPixmap disabledPicture;
    QPixmap hoverPicture;
    bool toolTipOnMove = true;
    bool withMenu;
    bool checkableFlag;
    QImageMenu menu;
};

#endif
