// The tool panel's construction, placement and layout.
#include "board/QPanel.h"

#include "board/BoardManage.h"
#include "board/ItemClassTable.h"
#include "board/Widget.h"
#include "main/ProgramGlobals.h"
#include "tools/ezToolsMgr.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIconEngine>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QSlider>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Stretched over the whole panel by paintEvent, which fills with a plain colour when this picture
// can't be loaded.
const char Background[] = ":/images/panel/panel_back.png";
// makeButton derives both sizes from this: pictures are 32 - 4 = 28 pixels a side, buttons 32 + 6
// = 38.
const int ButtonSide = 32;

// A button picture read from its file the first time it is drawn or measured: the board
// builds this panel hidden at start, with some forty buttons.
class QPanelIconEngine : public QIconEngine
{
public:
    // Keeps only the path; nothing is read until a caller reaches icon().
    explicit QPanelIconEngine(const QString &file) : m_file(file) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    // Measuring loads the picture just as painting does, since the size comes from the real icon.
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) const override
    {
        return icon().availableSizes(mode, state);
    }
    // A clone carries the path but not the loaded picture, so it reads the file again when first
    // used.
    QIconEngine *clone() const override { return new QPanelIconEngine(m_file); }
    QString key() const override { return QStringLiteral("QPanelIconEngine"); }

private:
    // Loads on the first call and keeps the result. While the result is still null, the next call
    // tries again.
    const QIcon &icon() const
    {
        if (m_icon.isNull())
            m_icon = QIcon(m_file);
        return m_icon;
    }

    QString m_file;
    // Mutable because availableSizes() is const and may be the first call to need the picture.
    mutable QIcon m_icon;
};
}

// Translates the tool code to an item type and looks up its class. A type with no entry, or an
// entry without createForTool, counts as not built, so the panel can hide the button.
bool toolIsBuilt(int toolCode)
{
    const ItemClass *joined = ItemClassTable::joined(ItemClassTable::typeOfTool(toolCode));
    return joined && joined->createForTool;
}

// The build order matters: each builder creates the widgets that the next lines add to the column.
// The panel starts hidden and is shown by eventFilter when the owner window is shown.
QPanel::QPanel(Widget *ownerWindow, DeskTopWidget *deskPanel)
    : QWidget(ownerWindow, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , owner(ownerWindow)
    , desk(deskPanel)
{
    setObjectName(QStringLiteral("QPanel"));
    // Lets the part-transparent fallback colour of paintEvent show what lies behind this frameless
    // window.
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedWidth(Width);
    setStyleSheet(QStringLiteral("QLabel { color: white; }"));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(6, 8, 6, 8);
    column->setSpacing(6);
    column->addLayout(buildTools());
    // buildTools() has just created m_choices, so this can't move above the line before it.
    column->addWidget(m_choices);
    buildRecognition();
    column->addWidget(recognitionControl);
    buildBoardModes();
    // The builder returns nothing, so its container is found by object name; renaming it there
    // would make this lookup return null. The footer below works the same way.
    column->addWidget(findChild<QWidget *>(QStringLiteral("modes")));
    buildFooter();
    column->addWidget(findChild<QWidget *>(QStringLiteral("footer")));
    pageList = new QListWidget(this);
    pageList->setObjectName(QStringLiteral("pageList"));
    pageList->setFlow(QListView::TopToBottom);
    // List rows and page indexes are the same number: clicking "Page 1" selects page 0. The list
    // is refitted even when there is no board to switch.
    connect(pageList, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        if (owner && CurrentBoard)
            owner->selectPage(pageList->row(item));
        fitPageList();
    });
    // The stretch of 1 gives the list all the height that the rows above leave over.
    column->addWidget(pageList, 1);

    if (owner) {
        // The panel follows the owner's show, hide and resize through eventFilter.
        owner->installEventFilter(this);
        if (BoardManage *board = owner->board()) {
            // Registers this panel with the board; the destructor takes the entry back so that the
            // context isn't left with a dangling pointer.
            board->context().panel = this;
            // Queued, so the slot runs from the event loop after the code that emitted add_image
            // has returned.
            connect(board->tools(), &ezToolsMgr::add_image, this, &QPanel::takeSnapshotResult,
                    Qt::QueuedConnection);
        }
    }
    placeBesideBoard();
    hide();
}

QPanel::~QPanel()
{
    // Clears the entry only if it still names this panel, so another panel registered since then
    // stays in place.
    if (owner && owner->board() && owner->board()->context().panel == this)
        owner->board()->context().panel = nullptr;
}

// The name serves twice: as the object name that button() searches for and as the base name of the
// picture. "pen" looks for :/images/panel/pen.png; without that file the button shows its text
// instead.
QToolButton *QPanel::makeButton(const QString &name, const QString &text, bool checkable)
{
    auto *b = new QToolButton(this);
    b->setObjectName(name);
    b->setToolTip(text);
    b->setCheckable(checkable);
    b->setAutoRaise(true);
    const QString icon = QStringLiteral(":/images/panel/%1.png").arg(name);
    if (QFile::exists(icon)) {
        // QIcon takes ownership of the engine. The exists() test above only checks for the file,
        // so the picture itself is still unread here.
        b->setIcon(QIcon(new QPanelIconEngine(icon)));
        b->setIconSize(QSize(ButtonSide - 4, ButtonSide - 4));
    } else {
        b->setText(text);
    }
    b->setFixedSize(ButtonSide + 6, ButtonSide + 6);
    return b;
}

// Returns a layout without a parent, which the caller must add to its own. The button groups and
// the choices stack are made here before the page builders that fill them.
QHBoxLayout *QPanel::buildTools()
{
    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    m_toolGroup = new QButtonGroup(this);
    m_toolGroup->setExclusive(true);
    defaultToolButton = makeButton(QStringLiteral("edit"), tr("Select"), true);
    m_toolGroup->addButton(defaultToolButton);
    row->addWidget(defaultToolButton);
    // Connected to toggled rather than clicked, so that setChecked() from selectDefaultTool() also
    // enters the edit tool, and checking another tool in the exclusive group leaves it through
    // setEditTool(false).
    connect(defaultToolButton, &QToolButton::toggled, this, &QPanel::setEditTool);
    const char *names[5] = {"pen", "eraser", "shape", "text", "teach"};
    const QString tips[5] = {tr("Pen"), tr("Eraser"), tr("Shapes"), tr("Text"),
                             tr("Teaching tools")};
    m_choices = new QStackedWidget(this);
    m_choices->setObjectName(QStringLiteral("choices"));
    for (int i = 0; i < 5; ++i) {
        // The index i matches the ToolButton enum, so toolButtons[EraserTools] is the "eraser"
        // button at 1. showChoices() receives the same index, which means the names, tips and enum
        // must stay in one order.
        toolButtons[size_t(i)] = makeButton(QString::fromLatin1(names[i]), tips[i], true);
        m_toolGroup->addButton(toolButtons[size_t(i)]);
        row->addWidget(toolButtons[size_t(i)]);
        connect(toolButtons[size_t(i)], &QToolButton::clicked, this, [this, i] { showChoices(i); });
    }
    // Made before the page builders because addChoice puts its buttons in this group; the compass
    // code also listens to it.
    m_choiceGroup = new QButtonGroup(this);
    m_choiceGroup->setExclusive(true);
    buildPenChoices();
    buildEraserChoices();
    buildShapeChoices();
    // The text tool's page: the rich-text editor beside the plain text tool.
    auto *textPage = new QWidget(m_choices);
    auto *textRow = new QHBoxLayout(textPage);
    textRow->setContentsMargins(0, 0, 0, 0);
    textRow->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QToolButton *rich = makeButton(QStringLiteral("richtext"), tr("Rich text"), false);
    // makeButton parents the button to the panel; as a child of the page it is shown and hidden
    // with the page.
    rich->setParent(textPage);
    textRow->addWidget(rich);
    textRow->addStretch();
    connect(rich, &QToolButton::clicked, this, [this] {
        if (owner)
            owner->richTextInputSlot(true);
    });
    m_choices->addWidget(textPage);
    buildTeachingChoices();
    // Unavailable tools are hidden, not left out, so the indexes into toolButtons stay valid.
    toolButtons[TextTool]->setVisible(toolIsBuilt(215));
    // One built eraser out of the two codes is enough to offer the button.
    toolButtons[EraserTools]->setVisible(toolIsBuilt(221) || toolIsBuilt(222));
    m_choices->hide();
    return row;
}

// Builds the recognition buttons and the bar below them. All modes share the one bar;
// recognitionMode() decides when it shows and whether the equation button is on it.
void QPanel::buildRecognition()
{
    recognitionControl = new QWidget(this);
    recognitionControl->setObjectName(QStringLiteral("recognition"));
    auto *box = new QVBoxLayout(recognitionControl);
    box->setContentsMargins(0, 0, 0, 0);
    auto *row = new QHBoxLayout;
    recognitionGroup = new QButtonGroup(this);
    // Only one mode can be checked at a time. Code that must uncheck them all has to lift the
    // exclusiveness first, as finishRecognition() does.
    recognitionGroup->setExclusive(true);
    const char *names[4] = {"script", "graph", "equation", "recog_other"};
    const QString tips[4] = {tr("Handwriting"), tr("Shape recognition"), tr("Equation"),
                             tr("Recognition")};
    // The recognition windows come with the recognisers; only built ones are offered.
    const bool built[4] = {true, toolIsBuilt(342), false, false};
    for (int i = 0; i < 4; ++i) {
        recognitionButtons[size_t(i)] = makeButton(QString::fromLatin1(names[i]), tips[i], true);
        recognitionGroup->addButton(recognitionButtons[size_t(i)]);
        // The equation entry is false in the table, but its button is made visible again near the
        // end of this method.
        recognitionButtons[size_t(i)]->setVisible(built[i]);
        row->addWidget(recognitionButtons[size_t(i)]);
    }
    row->addStretch();
    box->addLayout(row);
    connect(recognitionButtons[0], &QToolButton::toggled, this, &QPanel::setScriptRecognition);
    // Slots run in the order they were connected, so the panel sets up its bar before the owner's
    // respond_graphScript is called.
    connect(recognitionButtons[1], &QToolButton::toggled, this, &QPanel::setShapeRecognition);
    connect(recognitionButtons[1], &QToolButton::toggled, owner, &Widget::respond_graphScript);
    connect(recognitionButtons[2], &QToolButton::toggled, this, &QPanel::setEquationRecognition);
    recognitionColourBar = new QWidget(recognitionControl);
    recognitionColourBar->setObjectName(QStringLiteral("colourBar"));
    recognitionColourBar->setFixedHeight(28);
    auto *bar = new QHBoxLayout(recognitionColourBar);
    bar->setContentsMargins(4, 2, 4, 2);
    for (const QColor &c : {QColor(Qt::black), QColor(Qt::red), QColor(Qt::blue),
                            QColor(Qt::darkGreen)}) {
        auto *swatch = new QToolButton(recognitionColourBar);
        swatch->setFixedSize(22, 22);
        // name() gives the colour as #rrggbb, so the red swatch gets "background:#ff0000;".
        swatch->setStyleSheet(QStringLiteral("background:%1;").arg(c.name()));
        // The colour is captured by value because the loop's temporary list is gone by the time of
        // a click. From mSetShowColor it travels as sigSetRecogColor to the owner.
        connect(swatch, &QToolButton::clicked, this, [this, c] { mSetShowColor(c); });
        bar->addWidget(swatch);
    }
    // Handwriting: the button opens the panel over the board; commit hands its text to the
    // board, enabled once the ink written last has been recognised.
    if (owner) {
        connect(recognitionButtons[0], &QToolButton::toggled, owner, &Widget::OpenRealScriptBoard);
        // Both the commit button and finishRecognition() reach the owner through this one
        // connection.
        connect(this, &QPanel::sendCommitSignal, owner, &Widget::mCommitSignal);
        connect(this, &QPanel::sigSetRecogColor, owner, &Widget::setColorToRecog);
    }
    commitButton = new QToolButton(recognitionColourBar);
    commitButton->setObjectName(QStringLiteral("recog_commit"));
    commitButton->setToolTip(tr("Commit"));
    commitButton->setIcon(QIcon(QStringLiteral(":/images/panel/recog_commit.png")));
    commitButton->setFixedSize(24, 24);
    bar->addWidget(commitButton);
    connect(commitButton, &QToolButton::clicked, this, &QPanel::sendCommitSignal);
    // Holds the place in the bar that the "Finish" button takes over below.
    equationExtra = new QLabel(tr("Equation"), recognitionColourBar);
    bar->addWidget(equationExtra);
    equationExtra->hide();
    box->addWidget(recognitionColourBar);
    recognitionColourBar->hide();
    recognitionControl->setVisible(built[0] || built[1] || built[2] || built[3]);
    // Equation input; the extra widget of the equation bar commits the recognised
    // equations to the page.
    recognitionButtons[2]->setVisible(true);
    recognitionControl->setVisible(true);
    connect(recognitionButtons[2], &QToolButton::toggled, owner, &Widget::EquationRecogize);
    auto *commit = new QToolButton(recognitionColourBar);
    commit->setObjectName(QStringLiteral("equation_commit"));
    commit->setText(tr("Finish"));
    commit->setToolTip(tr("Put the equations on the page"));
    // The label must leave the layout before it is deleted. equationExtra then points to the
    // button, so recognitionMode() shows it for equations and hides it for the other modes.
    bar->replaceWidget(equationExtra, commit);
    delete equationExtra;
    equationExtra = commit;
    equationExtra->hide();
    connect(commit, &QToolButton::clicked, owner, &Widget::mCommitSignal);
}

void QPanel::buildBoardModes()
{
    auto *modes = new QWidget(this);
    modes->setObjectName(QStringLiteral("modes"));
    auto *row = new QHBoxLayout(modes);
    row->setContentsMargins(0, 0, 0, 0);
    auto *group = new QButtonGroup(this);
    group->setExclusive(true);
    const char *names[3] = {"mode_note", "mode_board", "mode_desk"};
    const QString tips[3] = {tr("Note board"), tr("Board"), tr("Plain board")};
    // Maps button position to board mode: the first button gives 2, the second 4, the third 1.
    // showPageMode() relies on the same positions.
    const int values[3] = {2, 4, 1};
    for (int i = 0; i < 3; ++i) {
        m_modeButtons[size_t(i)] = makeButton(QString::fromLatin1(names[i]), tips[i], true);
        group->addButton(m_modeButtons[size_t(i)]);
        row->addWidget(m_modeButtons[size_t(i)]);
        const int value = values[i];
        // clicked isn't emitted by setChecked(), so checking a button from code marks it without
        // switching the board mode.
        connect(m_modeButtons[size_t(i)], &QToolButton::clicked, this,
                [this, value] { chooseBoardMode(value); });
    }
    // Agrees with the initial panelMode of 1.
    m_modeButtons[2]->setChecked(true);
    QToolButton *dark = makeButton(QStringLiteral("dark"), tr("Dark board"), true);
    row->addWidget(dark);
    // The colour mode is stored first because chooseBoardMode(4) leads to applyBoardColours(),
    // which reads it back from the board.
    connect(dark, &QToolButton::toggled, this, [this](bool on) {
        if (CurrentBoard)
            CurrentBoard->setBoardColourMode(on ? 1 : 0);
        chooseBoardMode(4);
    });
    row->addStretch();
}

void QPanel::buildFooter()
{
    auto *footer = new QWidget(this);
    footer->setObjectName(QStringLiteral("footer"));
    auto *row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    QToolButton *colour = makeButton(QStringLiteral("colour"), tr("Pen colour"), false);
    connect(colour, &QToolButton::clicked, owner, &Widget::mSetGraphColor);
    QToolButton *language = makeButton(QStringLiteral("language"), tr("Language"), false);
    connect(language, &QToolButton::clicked, owner, &Widget::reTransLange);
    QToolButton *exit = makeButton(QStringLiteral("exit"), tr("Exit tools"), false);
    // exitTools goes out first, so the owner's handler and the compass have finished before the
    // edit tool is selected.
    connect(exit, &QToolButton::clicked, this, [this] {
        emit exitTools();
        selectDefaultTool();
    });
    connect(this, &QPanel::exitTools, owner, &Widget::respond_exitTools);
    // setEditTool() emits 2 on entering the edit tool and 1 on leaving it.
    connect(this, &QPanel::sigleState, owner, &Widget::slotState);
    connect(this, &QPanel::finishObject, owner, &Widget::finishObject);
    row->addWidget(colour);
    row->addWidget(language);
    row->addWidget(exit);
    // The shortcut window and the pen colour palette.
    QToolButton *shortcut = makeButton(QStringLiteral("shortcut"), tr("Shortcuts"), false);
    connect(shortcut, &QToolButton::clicked, owner, &Widget::showShortcutWindow);
    QToolButton *palette = makeButton(QStringLiteral("palette"), tr("Pen palette"), false);
    connect(palette, &QToolButton::clicked, owner, &Widget::showPenPalette);
    row->addWidget(shortcut);
    row->addWidget(palette);
    addCaptureButton(row);
    addMouseInputButton(row);
    row->addStretch();
}

// Keeps the panel at the right edge of the screen: with a ScreenWidth of 1920 it starts at x =
// 1920 - 224 = 1696. The height follows the owner, then ScreenHeight, then 613 if neither is
// positive.
void QPanel::placeBesideBoard()
{
    const int height = owner && owner->height() > 0 ? owner->height() : ScreenHeight;
    setGeometry(ScreenWidth - Width, 0, Width, height > 0 ? height : 613);
}

QAbstractButton *QPanel::button(const QString &name) const
{
    // Searches nested children too, so buttons on the choice pages are found. An unknown name, or
    // one that isn't a button, gives null.
    return findChild<QAbstractButton *>(name);
}

QWidget *QPanel::choices() const
{
    return m_choices;
}

bool QPanel::event(QEvent *e)
{
    // The pen programs' panel messages arrive as events of their own number; none of
    // them has a meaning here.
    const int type = int(e->type());
    // Both ranges include their ends. Returning true stops further handling here, while ignore()
    // leaves the event marked as not accepted.
    if ((type >= 2038 && type <= 2040) || (type >= 4024 && type <= 4031)) {
        e->ignore();
        return true;
    }
    return QWidget::event(e);
}

// Observes without consuming: the base class returns false, so the owner still gets its events.
bool QPanel::eventFilter(QObject *watched, QEvent *e)
{
    if (watched == owner) {
        if (e->type() == QEvent::Show) {
            // Placed before showing, so the panel appears at once in its proper position and
            // height.
            placeBesideBoard();
            show();
            raise();
        } else if (e->type() == QEvent::Hide) {
            hide();
        } else if (e->type() == QEvent::Resize) {
            // Only the height depends on the owner; a move needs no handling because x comes from
            // the screen width.
            placeBesideBoard();
        }
    }
    return QWidget::eventFilter(watched, e);
}

void QPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QPixmap back(QString::fromLatin1(Background));
    if (back.isNull())
        p.fillRect(rect(), QColor(30, 60, 100, 220));
    else
        p.drawPixmap(rect(), back);
}

// Labels depend only on the row number, so the list is rebuilt only when the count changes; 3
// pages give "Page 1" to "Page 3". current counts from 0.
void QPanel::refreshPageList(int count, int current)
{
    if (pageList->count() != count) {
        pageList->clear();
        for (int i = 0; i < count; ++i)
            pageList->addItem(tr("Page %1").arg(i + 1));
    }
    // Doesn't emit itemClicked, so marking the page never calls selectPage() again.
    pageList->setCurrentRow(current);
}
