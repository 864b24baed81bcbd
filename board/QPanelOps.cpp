// The tool panel's operations the board window calls: page-list sizing, recognition
// modes, the edit tool, the eraser cursor and the board mode and colours.
#include "board/QPanel.h"

#include "board/BoardColourSet.h"
#include "board/BoardManage.h"
#include "board/PageMgr.h"
#include "board/Widget.h"
#include "board/ezCanvas.h"
#include "board/ezItemStore.h"
#include "desktop/DeskTopWidget.h"
#include "items/RichTextEditWin.h"
#include "tools/ActionBar.h"

#include <QButtonGroup>
#include <QListWidget>
#include <QStackedWidget>
#include <QPainter>
#include <QToolButton>

namespace {

// A ruled note page of the board's size.
QPixmap notePage(const QSize &size)
{
    // An empty or invalid size becomes 1 x 1, because a painter can't work on a null pixmap.
    QPixmap page(size.isValid() && !size.isEmpty() ? size : QSize(1, 1));
    page.fill(Qt::white);
    QPainter p(&page);
    p.setPen(QColor(170, 200, 230));
    // Rules start at 60 and repeat every 40 pixels: a page 200 high gets lines at 60, 100, 140 and
    // 180.
    for (int y = 60; y < page.height(); y += 40)
        p.drawLine(0, y, page.width(), y);
    return page;
}
}

// Equal minimum and maximum widths pin the list to the panel's width. Mode 1 lets it grow to the
// owner's height, modes 2 and 4 stop at 613, and mode 10 leaves the earlier limits as they are.
void QPanel::fitPageList()
{
    if (panelMode == 1) {
        const int h = owner ? owner->height() : height();
        pageList->setMaximumSize(Width, h);
        pageList->setMinimumSize(Width, 0);
        pageList->setMinimumHeight(0);
    } else if (panelMode == 2 || panelMode == 4) {
        pageList->setMaximumSize(Width, 613);
        pageList->setMinimumSize(Width, 0);
    }
    if (desk)
        desk->setMouseModeBackground(false);
}

// The common part of the three recognition modes. Switching on shows the shared bar and disables
// the page buttons; switching off hides the bar and enables them again.
static void recognitionMode(QPanel &panel, bool on, QWidget *bar, QWidget *extra,
                            QWidget *control, bool equation, const char *picture)
{
    // The cast relies on the constructor passing the Widget as the panel's parent.
    ActionBar *actions = panel.parentWidget()
                             ? static_cast<Widget *>(panel.parentWidget())->actionBar()
                             : nullptr;
    if (!on) {
        if (actions)
            actions->setPageButtonsEnabled(true);
        bar->hide();
        return;
    }
    bar->show();
    // Set on each entry because the bar is shared: the last mode may have left the equation button
    // showing.
    extra->setVisible(equation);
    if (actions)
        actions->setPageButtonsEnabled(false);
    control->setEnabled(true);
    // Scoped to the bar: unscoped, the picture would cover the swatches and buttons on it.
    bar->setStyleSheet(QStringLiteral("#colourBar { border-image: url(%1); }").arg(QLatin1String(picture)));
    if (CurrentBoard && CurrentBoard->builtRichTextEditor())
        CurrentBoard->builtRichTextEditor()->hide();
}

// Unchecks the first three buttons except keep. Their signals aren't blocked, so a button that was
// still checked runs its own setter with false, which hides the bar; callers must therefore do
// this before recognitionMode() shows it.
static void uncheckOthers(const std::array<QToolButton *, 4> &buttons, int keep)
{
    for (int i = 0; i < 3; ++i) {
        if (i == keep)
            continue;
        QButtonGroup *group = buttons[size_t(i)]->group();
        const bool exclusive = group && group->exclusive();
        // An exclusive group refuses to uncheck its checked button, so the rule is lifted for the
        // change and restored afterwards.
        if (group)
            group->setExclusive(false);
        buttons[size_t(i)]->setChecked(false);
        if (group)
            group->setExclusive(exclusive);
    }
}

void QPanel::setScriptRecognition(bool on)
{
    if (on)
        uncheckOthers(recognitionButtons, 0);
    recognitionMode(*this, on, recognitionColourBar, equationExtra, recognitionControl, false,
                    ":/images/b_scriptcolorbackimage.png");
}

void QPanel::setShapeRecognition(bool on)
{
    if (on)
        uncheckOthers(recognitionButtons, 1);
    recognitionMode(*this, on, recognitionColourBar, equationExtra, recognitionControl, false,
                    ":/images/b_graphcolorbackimage.png");
}

void QPanel::setEquationRecognition(bool on)
{
    if (on)
        uncheckOthers(recognitionButtons, 2);
    recognitionMode(*this, on, recognitionColourBar, equationExtra, recognitionControl, true,
                    ":/images/b_equationcolorbackimage.png");
}

void QPanel::setRecognitionButtons(bool on)
{
    const bool exclusive = recognitionGroup->exclusive();
    recognitionGroup->setExclusive(false);
    for (QToolButton *b : recognitionButtons) {
        // Blocked so that this change doesn't reach the owner's slots on toggled; the panel's own
        // setters are called directly below.
        const bool blocked = b->blockSignals(true);
        b->setChecked(on);
        b->blockSignals(blocked);
    }
    recognitionGroup->setExclusive(exclusive);
    setScriptRecognition(on);
    setShapeRecognition(on);
    setEquationRecognition(on);
}

void QPanel::selectDefaultTool()
{
    // setChecked() emits toggled, which runs setEditTool(true). When the button is already checked
    // nothing happens, so the tool isn't entered twice.
    if (!defaultToolButton->isChecked())
        defaultToolButton->setChecked(true);
}

// Runs on both edges of the edit button. Entering clears the other tools, the choices and
// recognition; leaving drops the board's selection.
void QPanel::setEditTool(bool on)
{
    BoardManage *board = owner ? owner->board() : nullptr;
    if (on) {
        const bool exclusive = m_toolGroup->exclusive();
        m_toolGroup->setExclusive(false);
        for (QToolButton *b : toolButtons)
            b->setChecked(false);
        m_toolGroup->setExclusive(exclusive);
        m_choices->hide();
        // Hides the recognition bar and enables the page buttons again.
        setRecognitionButtons(false);
        emit sigleState(2);
        if (board) {
            board->setToolMode(BoardManage::TextTools);
            board->setToolCode(0);
            board->setShapeCode(0);
        }
        if (owner)
            owner->setCursor(Qt::ArrowCursor);
        return;
    }
    if (board) {
        // If another tool has already set its mode, its tool code is kept.
        if (board->toolMode() == BoardManage::TextTools)
            board->setToolCode(0);
        board->dissolveSelection();
        // The canvas and the store each hold a selection, so both must be cleared.
        board->canvas()->setSelectedItem(nullptr);
        board->store()->setSelection(nullptr);
    }
    emit sigleState(1);
}

void QPanel::finishRecognition()
{
    if (recognitionColourBar->isVisible())
        recognitionColourBar->hide();
    // Sent before the buttons are unchecked, because unchecking emits toggled(false) to the
    // owner's slots that run these modes.
    emit sendCommitSignal();
    const bool exclusive = recognitionGroup->exclusive();
    recognitionGroup->setExclusive(false);
    for (int i = 0; i < 3; ++i)
        recognitionButtons[size_t(i)]->setChecked(false);
    recognitionGroup->setExclusive(exclusive);
    // An already checked button wouldn't emit toggled, so setEditTool() is then called directly.
    if (defaultToolButton->isChecked())
        setEditTool(true);
    else
        defaultToolButton->setChecked(true);
}

// Acts only in eraser mode, so other tools keep their cursor. A blank cursor is a transparent 32 x
// 32 picture.
void QPanel::setEraserCursor(bool blank)
{
    BoardManage *board = owner ? owner->board() : nullptr;
    if (!board || board->toolMode() != BoardManage::EraserTools)
        return;
    QPixmap picture;
    if (blank) {
        picture = QPixmap(32, 32);
        picture.fill(Qt::transparent);
    } else {
        picture = QPixmap(board->context().eraserCursor);
    }
    // The hot spot is the middle of the picture: (16, 16) for the blank one.
    owner->setCursor(QCursor(picture, picture.width() / 2, picture.height() / 2));
}

// Mode 4 takes its colours from the board's colour set and mode 2 uses a ruled page. Other modes
// leave the background alone. Returns panelMode in every case, also without a board.
int QPanel::applyBoardColours()
{
    BoardManage *board = owner ? owner->board() : nullptr;
    if (!board)
        return panelMode;
    if (panelMode == 4) {
        const BoardColourSet set = BoardColourSet::read(board->boardColourMode());
        backgroundColour = set.backColour;
        penColour = set.penColour;
        board->setToolColour(set.toolColour);
        board->setCompassColour(set.compassColour);
        board->setLineColour(set.lineColour);
        board->setTextColour(set.textColour);
        board->setBoardColourMode(set.blackOrWhite);
        boardPicture = QPixmap(owner->size().isEmpty() ? QSize(1, 1) : owner->size());
        boardPicture.fill(backgroundColour);
        board->setBackgroundPicture(boardPicture);
        board->canvas()->setPageColour(backgroundColour);
        board->pageManager()->setPageColour(backgroundColour);
    } else if (panelMode == 2) {
        // The ruled page is kept and drawn again only when the window size has changed.
        if (notePicture.size() != owner->size())
            notePicture = notePage(owner->size());
        board->setBackgroundPicture(notePicture);
    }
    return panelMode;
}

int QPanel::applyPageMode()
{
    BoardManage *board = owner ? owner->board() : nullptr;
    if (board) {
        PageMgr *pages = board->pageManager();
        // Pages in one of the two kept modes hold on to their mode; the colours below are applied
        // all the same.
        if (pages->pageMode() != PageMgr::KeptModeA && pages->pageMode() != PageMgr::KeptModeB)
            pages->setPageMode(panelMode);
    }
    return applyBoardColours();
}

void QPanel::showPageMode(int pageMode)
{
    auto check = [](QToolButton *b) {
        const bool blocked = b->blockSignals(true);
        b->setChecked(true);
        b->blockSignals(blocked);
    };
    // Tested first and returns, so a page with this bit gives mode 10 whatever its other bits are,
    // and the dark button stays as it was.
    if (pageMode & PageMgr::NoteBoardBit) {
        check(m_modeButtons[0]);
        panelMode = 10;
        return;
    }
    QAbstractButton *dark = button(QStringLiteral("dark"));
    if (pageMode == 2 || pageMode == PageMgr::KeptModeA) {
        check(m_modeButtons[0]);
        panelMode = 2;
        // The dark board belongs to mode 4, so its button is off for note pages and on again
        // below. Page modes matching no branch change nothing.
        dark->setEnabled(false);
    } else if (pageMode == 4 || pageMode == PageMgr::KeptModeB) {
        check(m_modeButtons[1]);
        panelMode = 4;
        dark->setEnabled(true);
    }
}

void QPanel::chooseBoardMode(int mode)
{
    // Set first because both calls below read panelMode.
    panelMode = mode;
    applyPageMode();
    fitPageList();
    if (owner)
        owner->update();
}

// Blocking covers only the eraser button: if the edit button was checked, the exclusive group
// unchecks it and setEditTool(false) still runs. Switching off clears the flag but leaves the
// button checked.
void QPanel::setEraserLook(bool on)
{
    m_eraserLook = on;
    const bool blocked = toolButtons[EraserTools]->blockSignals(true);
    if (on)
        toolButtons[EraserTools]->setChecked(true);
    toolButtons[EraserTools]->blockSignals(blocked);
    update();
}

void QPanel::sltSetComplishBtn(bool done)
{
    // Affects the handwriting commit button only; the equation "Finish" button has no such gate.
    commitButton->setEnabled(done);
}

// Passes the colour on to the owner and leaves the panel's own penColour unchanged.
void QPanel::mSetShowColor(QColor colour)
{
    emit sigSetRecogColor(colour);
}
