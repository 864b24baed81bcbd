// The board controller's construction, its state operations and the view it gives items.
#include "board/BoardManage.h"

#include "board/BoardFile.h"
#include "board/OfficeExport.h"
#include "board/PageMgr.h"
#include "board/RecoveryBoard.h"
#include "board/Widget.h"
#include "board/Work.h"
#include "board/ezCanvas.h"
#include "board/ezItemStore.h"
#include "board/ezPaint.h"
#include "board/ezReview.h"
#include "items/EditMenu.h"
#include "items/RecognitionEngine.h"
#include "items/RichTextEditWin.h"
#include "items/TextEditMenu.h"
#include "main/ProgramGlobals.h"
#include "tools/Character.h"
#include "tools/TextEdit.h"
#include "tools/ezTools.h"
#include "tools/ezToolsMgr.h"
#include "tools/jhGui.h"

#include <QMetaObject>
#include <QSharedMemory>
#include <QMouseEvent>

BoardManage *CurrentBoard = nullptr;

void resetCurrentBoard()
{
    CurrentBoard = nullptr;
}

namespace {
// The teaching tools, in this order.
const int TeachingToolCodes[7] = {205, 209, 312, 313, 322, 323, 324};
}

ezTools *BoardManage::teachingTool(int code)
{
    for (size_t i = 0; i < m_teachingTools.size(); ++i) {
        if (TeachingToolCodes[i] != code)
            continue;
        // Made on first use: most lessons use none, and each decodes its pictures.
        if (!m_teachingTools[i])
            m_teachingTools[i] = m_tools->addTool(code, m_area);
        return m_teachingTools[i];
    }
    return nullptr;
}

BoardManage::BoardManage(Widget *owner)
    : m_owner(owner)
{
    m_history = std::make_unique<Work>();
    m_store = std::make_unique<ezItemStore>();
    m_canvas = std::make_unique<ezCanvas>();
    m_review = std::make_unique<ezReview>(nullptr);
    m_review->setKind(ezReview::PageReplay);
    m_tools = std::make_unique<ezToolsMgr>();
    m_pageManager = std::make_unique<PageMgr>(m_store.get(), m_canvas.get(), m_history.get(),
                                              WorkDirPath);
    m_boardFile = std::make_unique<BoardFile>(m_pageManager.get(), WorkDirPath);
    BoardFile *boardFile = m_boardFile.get();
    m_pageManager->setOfficeSuffixSource([boardFile] { return boardFile->officeSuffix(); });
    m_officeExport = std::make_unique<OfficeExport>();

    m_penStyle.alpha = 128;
    m_penStyle.fillStyle = 0;
    m_penStyle.colour = Qt::black;
    m_penStyle.penStyle = 1;
    m_penStyle.penWidth = 2;
    m_textFont = defaultItemFont();
    m_penStyle.font = defaultItemFont();
    m_toolColour = Qt::blue;
    m_lineColour = Qt::red;
    m_compassColour = Qt::black;
    m_textColour = Qt::black;
    m_boardColourMode = 0;

    m_context.width = owner ? owner->width() : -1;
    m_context.height = owner ? owner->height() : -1;
    // The board starts hidden behind the desktop panel: its screen-size layers are made
    // when first drawn on, not here.
    m_context.layer = m_canvas->drawingLayerPlace();
    m_context.eraserSize = 15;
    m_context.textEdit = nullptr;
    m_character = new Character(QString(), owner);
    m_context.character = m_character;
    m_context.owner = owner;
    m_context.eraserCursor = QStringLiteral(":/images/b_eraser.bmp");

    m_drawing = 0;
    m_shapeContinues = 0;
    m_mode = DrawMode;
    m_textBusy = false;
    m_doubleClicked = false;
    ReplayStepDone.store(true);
    m_inputBlocked = false;
    createTools();
    m_cutPending = false;

    CurrentBoardView = this;
    // A fatal recognition error keeps the program's board before the program ends.
    setEngineRecoverySave([](QString &path) {
        if (!CurrentBoard)
            return false;
        path = saveRecoveryBoard(*CurrentBoard->boardFile(), WorkDirPath);
        return true;
    });
}

// The program keeps its board for good; tests make and drop boards, so nothing may be left
// pointing into this one.
BoardManage::~BoardManage()
{
    if (CurrentBoardView == this)
        CurrentBoardView = nullptr;
    if (CurrentBoard == this)
        CurrentBoard = nullptr;
    m_dictThread.stop();
    m_calcThread.stop();
    delete m_context.textEdit;
    delete m_richTextEditor.data();
    delete m_character.data();
    delete m_textEditMenu.data();
    delete m_editMenu.data();
    m_officeExport.reset();
    m_boardFile.reset();
    m_pageManager.reset();
    m_canvas->clear();
    m_tools.reset();
    m_review.reset();
    m_store.reset();
    m_canvas.reset();
    m_history.reset();
}

// Both menus stay hidden until a selection or a text is edited: made then, they spare
// the start their pictures. Once made and deleted with the board window, they stay gone.
EditMenu *BoardManage::editMenu() const
{
    if (!m_editMenuMade) {
        m_editMenuMade = true;
        m_editMenu = new EditMenu(m_owner);
    }
    return m_editMenu;
}

TextEditMenu *BoardManage::textEditMenu() const
{
    if (!m_textEditMenuMade) {
        m_textEditMenuMade = true;
        m_textEditMenu = new TextEditMenu(m_owner);
    }
    return m_textEditMenu;
}

RichTextEditWin *BoardManage::richTextEditor() const
{
    // Hidden until a rich text is typed or edited: it is not built with the board.
    if (!m_richTextEditor)
        m_richTextEditor = new RichTextEditWin(m_owner);
    return m_richTextEditor;
}

RichTextEditWin *BoardManage::builtRichTextEditor() const
{
    return m_richTextEditor;
}

void BoardManage::repaintOwner()
{
    if (m_owner)
        m_owner->update();
}

void BoardManage::setMode(int m)
{
    m_savedMode = m_mode;
    m_mode = m;
    m_moveStart = m_moveOffset = m_moveBase = QPoint();
    if (m == ResetPanMode) {
        m_context.offsetX = m_context.offsetY = 0;
        m_panStart = m_panOffset = m_panBase = QPoint();
        m_mode = m_savedMode;
    }
    if (m_mode == DrawMode || m_mode == SelectMode || m_mode == PanMode) {
        m_store->setSelection(nullptr);
        m_canvas->setGhostItem(nullptr);
        m_canvas->setSelectedItem(nullptr);
        m_canvas->redraw(false);
    }
    if (m_mode == MovePageMode) {
        // The items handed the page offset keep to the board's own one too.
        m_context.offsetX = m_context.offsetY = 0;
        m_panStart = m_panOffset = m_panBase = QPoint();
        m_canvas->paintAllToUpperImage();
    }
}

bool BoardManage::cancelDrawing()
{
    if (m_mode != DrawMode || (!m_drawing && !m_shapeContinues && !m_store->currentItem()))
        return false;
    m_store->discardCurrentItem();
    m_canvas->setCurrentItem(nullptr);
    // The text box given up takes its input box with it.
    if (m_context.textEdit) {
        closeTextBox();
        m_textBusy = false;
    }
    m_shapeContinues = 0;
    m_doubleClicked = false;
    m_drawing = 0;
    return true;
}

void BoardManage::setPenColor(const QColor &colour)
{
    m_penStyle.colour = colour;
    if (m_drawing && m_store->currentItem()) {
        m_store->currentItem()->setColor(colour);
        repaintOwner();
    }
}

void BoardManage::setTextFont(const QFont &font)
{
    m_textFont = font;
    if (m_context.textEdit)
        m_context.textEdit->setToolBarFont(font);
    if (m_drawing && m_store->currentItem()) {
        m_store->currentItem()->setFont(font);
        repaintOwner();
    }
}

void BoardManage::setPenAlpha(int alpha)
{
    m_penStyle.alpha = alpha;
}

void BoardManage::setCornerResize(int corner)
{
    m_store->setCornerResize(corner != 0);
}

void BoardManage::createTools()
{
    m_area.width = m_context.width;
    m_area.height = m_context.height;
    m_compass = static_cast<jhGui *>(m_tools->createCompass(ezToolsMgr::Compass, m_area));
    // The compass draws with the board's pen from the start, not only after a colour choice.
    m_compass->setPenParams(m_penStyle);
}

void BoardManage::setToolValue(int value)
{
    m_tools->setToolValue(value);
}

void BoardManage::setToolShade(int value)
{
    m_tools->setToolShade(value);
}

void BoardManage::exitTools()
{
    if (ezTools *overlay = m_canvas->toolOverlay())
        overlay->reset();
    m_canvas->clearOverlay();
    m_mode = DrawMode;
}

void BoardManage::leaveCompass()
{
    m_canvas->clearOverlay();
    m_mode = DrawMode;
}

void BoardManage::setBackgroundPicture(const QPixmap &picture)
{
    m_canvas->setBackground(picture, false);
}

void BoardManage::useTemplate(const QPixmap &picture)
{
    m_canvas->setBackground(picture, false);
    m_pageManager->saveBackground();
    m_pageManager->saveViews();
    repaintOwner();
}

void BoardManage::dissolveSelection()
{
    ::dissolveSelection(*m_store, *m_canvas);
}

bool BoardManage::canDeleteSelection() const
{
    return m_store->canDeleteSelection();
}

int BoardManage::selectionResizeKind() const
{
    return m_store->selectionResizeKind();
}

int BoardManage::pageIdAt(int index) const
{
    const PageEntry *entry = m_pageManager->page(index);
    return entry ? entry->id : -1;
}

QImage *BoardManage::inkImage() const
{
    return m_canvas->inkImage();
}

QWidget *BoardManage::boardWindow() const
{
    return m_owner;
}

QString BoardManage::boardFilePath() const
{
    return m_boardFile ? m_boardFile->currentFile() : QString();
}

ezPaint *BoardManage::itemWithId(int id) const
{
    return m_store->itemAt(id);
}

const QPixmap *BoardManage::backgroundPicture() const
{
    return &m_canvas->background();
}

int BoardManage::currentPageId() const
{
    return m_pageManager->currentPageId();
}

bool invokeWindowCommand(QObject *window, const char *slot)
{
    if (!window)
        return false;
    const QByteArray signature = QByteArray(slot) + "()";
    if (window->metaObject()->indexOfMethod(signature.constData()) < 0)
        return false;
    return QMetaObject::invokeMethod(window, slot, Qt::DirectConnection);
}
