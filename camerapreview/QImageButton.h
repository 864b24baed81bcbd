#ifndef QUADRIVO_QIMAGEBUTTON_H
#define QUADRIVO_QIMAGEBUTTON_H

#include <QAbstractButton>
#include <QColor>
#include <QPixmap>

namespace quadrivo {

// Which of its pictures a picture button shows.
enum class ButtonPicture { Normal, Pressed, Hover, Disabled };
ButtonPicture PictureFor(bool pressed, bool checked, bool enabled, bool hovering);

// The chooser's picture button: normal, pressed and hover pictures, an optional icon and
// text over them, and a tool tip that follows the pointer. The library's own class: the
// program's picture button of the same name is another one.
class QImageButton : public QAbstractButton
{
    Q_OBJECT
public:
    QImageButton(QWidget *parent, const QString &toolTip, const QString &iconPath,
                 const QString &text);

    // An empty path leaves that picture empty.
    void SetButtonImages(const QString &normal, const QString &pressed, const QString &hover);
    ButtonPicture shownPicture() const;
    bool isHovering() const { return m_hover; }

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_pressed = false;
    bool m_hover = false;
    QPixmap m_normal;
    QPixmap m_pressedPicture;
    QPixmap m_disabled;
    QPixmap m_hoverPicture;
    bool m_frame = false;
    QColor m_frameColor = Qt::black;
    bool m_tipFollowsMouse = true;
    bool m_checkable = false;
};

} // namespace quadrivo

#endif
