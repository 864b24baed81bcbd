#ifndef MYDESKBUTTON_H
#define MYDESKBUTTON_H

#include <QPixmap>
#include <QString>
#include <QToolButton>

#include <functional>

class QDrag;
class QLabel;
class myDesktop;

// The unread badge: its picture and its text for n unread messages (n > 0).
struct DeskBadgeLook
{
    QString styleSheet;
    QString text;
};
DeskBadgeLook deskBadgeLook(int unread);

// One tile of the role desktop: a 58 x 80 button with a 48 x 48 picture and a short
// caption that opens one portal address in the browser. The message-center tile shows
// the unread messages as a badge.
class myDeskButton : public QToolButton
{
    Q_OBJECT
public:
    myDeskButton(const QPixmap &icon, const QPixmap &secondIcon, const QString &title, const QString &tooltip,
                 const QString &address, myDesktop *desktop);

    QString title() const { return m_title; }
    QString address() const { return m_address; }
    QString tooltipText() const { return m_tooltip; }
    QPixmap secondIcon() const { return m_secondIcon; }
    int gridX() const { return m_gridX; }
    int gridY() const { return m_gridY; }
    void setGridPos(int x, int y);
    QPoint gridPos() const { return QPoint(m_gridX, m_gridY); }
    QLabel *infoLabel() const { return m_infoLabel; }
    // An address handed over by the cloud opens only as a web page.
    void setCloudAddress(bool fromCloud) { m_cloudAddress = fromCloud; }

    // Tests run the drag themselves: QDrag's own loop cannot be driven headless.
    using DragRunner = std::function<Qt::DropAction(QDrag *)>;
    static void setDragRunner(DragRunner runner);

public slots:
    void openUrlSLot();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void showUnreadBadge();
    void showDeskMessage(const QString &text);

    QString m_title;
    QPixmap m_icon;
    QPixmap m_secondIcon;
    QString m_tooltip;
    bool m_outside = true;
    QString m_address;
    myDesktop *m_desktop = nullptr;
    int m_pressedButtons = 0;
    int m_gridX = 0;
    int m_gridY = 0;
    QLabel *m_infoLabel = nullptr;
    bool m_dragged = false;
    bool m_cloudAddress = false;
};

#endif
