#ifndef BOARDVIEW_H
#define BOARDVIEW_H

#include <QColor>
#include <QPoint>
#include <QString>

class QImage;
class QPixmap;
class ezPaint;
class QWidget;
class ezToolsMgr;

// What board items read of the board around them. The board controller provides it;
// with none installed, items see the resting values below, so they work without a
// window or a controller.
class BoardView
{
public:
    virtual ~BoardView();

    // Window position minus board position.
    virtual QPoint pageOffset() const;
    // 1 for the dark board, 0 for the light one.
    virtual int boardColourMode() const;
    // Colour of the labels measuring lines and angles carry.
    virtual QColor lineColour() const;
    // Colour of a text box's outline while it is dragged out.
    virtual QColor textColour() const;
    // The item store's answers about the current selection.
    virtual bool canDeleteSelection() const;
    virtual int selectionResizeKind() const;
    // The kind of link the link dialog chose last: 1 file or address, 2 page of this board.
    virtual int linkKind() const;
    // Id of the page at that 0-based position of the page list; -1 when there is none.
    virtual int pageIdAt(int index) const;
    // Runs the link dialog; an empty text when it was cancelled.
    virtual QString getLinkTarget(QWidget *parent, int pageCount, const QString &current) const;
    // The drawing surface's ink image, into which a pen stroke is rendered while it is
    // drawn; null when there is no surface.
    virtual QImage *inkImage() const;
    // The board window, parent of the windows items place over the page; null without one.
    virtual QWidget *boardWindow() const;
    // The controller's mode (4 while the page is panned); 0 without a controller.
    virtual int controllerMode() const;
    // Path of the open board file, empty when none is open.
    virtual QString boardFilePath() const;
    // The board's item of that id (its place in the item store), or null.
    virtual ezPaint *itemWithId(int id) const;
    // The drawing surface's page background, or null when there is no surface.
    virtual const QPixmap *backgroundPicture() const;
    // The board pen's colour (black without a controller).
    virtual QColor penColour() const;
    // The teaching-tool manager that makes a recognised shape into an item; null without
    // a controller.
    virtual ezToolsMgr *recognitionTools() const;
};

// The view of the board the items consult; null until the board controller exists.
extern BoardView *CurrentBoardView;

// CurrentBoardView, or a view with the resting values when none is installed.
const BoardView &boardView();

void resetBoardView();

#endif
