#ifndef FRMMAIN_H
#define FRMMAIN_H

#include <QCursor>
#include <QDialog>
#include <QPixmap>
#include <QPoint>
#include <QRect>

class CaptureSelection;
class QColor;
class QButtonGroup;
class QLabel;
class QPushButton;

// The full-screen overlay on which the teacher chooses the screen area a recording
// takes: a dimmed still of the desktop with the chosen rectangle undimmed, framed and
// handled, and a small bar of size choices under it. Accepting emits the rectangle
// (right and bottom inclusive) to the parent's sltSetCaptureRect.
class frmMain : public QDialog
{
    Q_OBJECT
public:
    enum Area : int {
        LeftEdge, RightEdge, TopEdge, BottomEdge, TopLeft, TopRight, BottomLeft,
        BottomRight, Inside, Outside
    };
    enum SizeId : int { Ratio43 = -2, Ratio169 = -3, FullScreen = -4 };

    // Builds, grabs the desktop and shows the overlay.
    explicit frmMain(QWidget *parent = nullptr);
    ~frmMain() override;

    // Grabs the desktop anew and runs the overlay modally; the dialog's result.
    int grabScreen();

    const CaptureSelection &selectionRect() const { return *selection; }
    QLabel *sizeBar() const { return toolBar; }
    QPushButton *sizeButton(int id) const;
    QPushButton *acceptButton() const { return doneButton; }
    bool isWholeScreen() const { return wholeScreen; }
    int hitArea() const { return area; }

signals:
    void sigSetRect(QRect rect);

public slots:
    void toggle();
    void sltSetRect();
    void sltChangeSize(int id);
    void exitFrmMain();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildToolBar();
    void setDefaultRect();
    void placeToolBar();
    void grabDesktop();
    void hover(const QPoint &pos);
    void dragNew(const QPoint &pos);
    void resizeFrom(const QPoint &pos);
    void evenSize();
    void setProportion(int ratio);
    void switchTo43();
    void switchTo169();

    int tipSize[2] = {80, 30};
    QPoint savedStart;
    bool wholeScreen = false;
    bool moved = false;
    bool keepWidthFor16by9 = false;
    bool keepHeightFor4by3 = false;
    CaptureSelection *selection = nullptr;
    QPixmap infoBox;
    QPixmap screenShot;
    QPixmap dimmedShot;
    QPixmap closeIcon;
    QPoint lastPos;
    int area = Outside;
    int tolerance = 5;
    bool pressed = false;
    QCursor cursorShape;
    int pressLeft = 0;
    int pressRight = 0;
    int pressTop = 0;
    int pressBottom = 0;
    QLabel *toolBar = nullptr;
    QPushButton *ratio43Button = nullptr;
    QPushButton *ratio169Button = nullptr;
    QPushButton *fullScreenButton = nullptr;
    QPushButton *doneButton = nullptr;
    QButtonGroup *sizeGroup = nullptr;
    int ratioW = 4;
    int ratioH = 3;
    QPoint pressPoint;
    int toolBarGap = 12;
};

// The overlay's decisions, free so they can be checked on their own. W and H are the
// screen size, (l, t, r, b) the selection with r and b one past the last pixel.

// Area under (x, y) for the selection grown by tolerance t (the close square first).
int frmMainHoverArea(int x, int y, int l, int t, int r, int b, int tolerance);
// Edge and corner test inside the grown selection.
int frmMainHitTest(int x, int y, int l, int t, int r, int b, int tolerance);
// Where the size bar goes under (or, at the screen's bottom, inside) the selection.
QPoint frmMainToolBarPlace(int right, int bottom, int screenHeight);
// The rectangle accepted for a selection, right and bottom inclusive, before the size
// check: stored ratio 1 and 2 round the width to a multiple of 8 and derive the height.
QRect frmMainAcceptedRect(int l, int t, int r, int b, int storedRatio, int ratioW, int ratioH);
// A new picture: shot with veil laid over it; shot itself is left as it was.
QPixmap frmMainVeiled(const QPixmap &shot, const QColor &veil);

#endif
