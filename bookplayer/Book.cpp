/*
 * Runs the bookshelf window: one list of book names shown either as an icon grid or as a table,
 * with a search box, page controls and a reader window that takes the shelf's place while a book
 * is open. Both views lead to openBookAt(), which works on an index into bookNames; icon rows
 * match that index, table rows lie one higher. selectedRow carries the selection from one view to
 * the other, and the stale flags put off refilling a view until it is switched to.
 */
#include "bookplayer/Book.h"

#include "bookplayer/KeyBoardThread.h"
#include "bookplayer/ShelfRules.h"
#include "bookplayer/VelbrookState.h"
#include "bookplayer/lQLineEdit.h"
#include "bookplayer/lQListWidget.h"
#include "bookplayer/numKey.h"
#include "bookplayer/readPen.h"
#include "platform/PromptService.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// The keyboard is started a moment after the click, once the box has the focus.
constexpr int BookKeyboardDelayMs = 100;

QFont bookSongFont(int points)
{
    QFont font(QStringLiteral("宋体"));
    font.setPointSize(points);
    return font;
}

// Builds one style rule per state, for example
// "QPushButton:pressed{border-image:url(:/images/Pre_press.png);}". The checked rule comes last,
// so it wins over the pressed one when both apply. Without a checked picture the button stays
// non-checkable.
QPushButton *bookPictureButton(QWidget *parent, const QSize &size, const QString &tip,
                               const QString &normal, const QString &pressed,
                               const QString &checked = QString())
{
    auto *button = new QPushButton(parent);
    button->setFixedSize(size);
    button->setToolTip(tip);
    const QString rule = QStringLiteral("QPushButton%1{border-image:url(:/images/%2.png);}");
    QString look = rule.arg(QString(), normal) + rule.arg(QStringLiteral(":pressed"), pressed);
    if (!checked.isEmpty()) {
        button->setCheckable(true);
        look += rule.arg(QStringLiteral(":checked"), checked);
    }
    button->setStyleSheet(look);
    return button;
}
}

Book::Book(const QString &dataPath, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
    , m_dataPath(dataPath)
{
    setFixedSize(windowWidth, windowHeight);
    setAttribute(Qt::WA_AlwaysShowToolTips);
    setWindowTitle(tr("Velbrook - v2.1"));
    keyBoard = new KeyBoardThread(this);
    connect(&covers, &ShelfCovers::coverReady, this, &Book::showCover);
    keyboardDelay = new QTimer(this);
    keyboardDelay->setSingleShot(true);
    keyboardDelay->setInterval(BookKeyboardDelayMs);
    connect(keyboardDelay, &QTimer::timeout, this, [this] {
        // Asked when the delay runs out, not when it begins, so a keyboard that came up in the
        // meantime isn't started twice.
        if (!keyBoard->isRunning())
            keyBoard->startKeyboard();
    });
    setupWidgets();
    scanBookFolders();

    readPenWin = std::make_unique<readPen>();
    readPenWin->hide();
    connect(readPenWin.get(), &readPen::goback, this, &Book::showList);
    connect(this, &Book::close_readpen, readPenWin.get(), &readPen::closeAll);

    loadShelf();
    // The button of the current view is both checked and disabled: a click on a checked checkable
    // button would otherwise uncheck it and leave neither view marked.
    if (shelfMode == 1) {
        tabularBtn->setChecked(true);
        tabularBtn->setEnabled(false);
        edtList->show();
    } else {
        iconBtn->setChecked(true);
        iconBtn->setEnabled(false);
        edtList->hide();
    }
    fillIconView(m_dataPath);
    buildEditList();
    SelectItem();
    placeOnScreen();

    keyBoard->setProgramPath(QStringLiteral("C:\\Windows\\system32\\osk_xp.exe"));
    // The search box has connected its enterSearch to enterSearchSlot itself.
    connect(searchEdit, &QLineEdit::textChanged, this, &Book::edtChangeText);
    connect(searchEdit, &lQLineEdit::focusIn, this, &Book::softKeyIn);
    // The list signals are connected after the first fill, so what the list emits while it is
    // being filled doesn't run these slots; the constructor calls SelectItem() itself instead.
    connect(iconList, &lQListWidget::lGetSelectItem, this, &Book::GetSelectItem);
    connect(iconList, &lQListWidget::lSelectItem, this, &Book::SelectItem);
    connect(iconList, &lQListWidget::updateListPage, this, &Book::updatePageNums);

    numKeyWin = new numKey(this);
    numKeyWin->setFixedSize(256, 252);
    connect(numKeyWin, &numKey::numVolume, this, &Book::editPageNum);
    numKeyWin->hide();
}

Book::~Book()
{
    keyBoard->closeKeyboard();
    saveShelfList();
}

QString Book::infoFile() const
{
    return ShelfRules::infoIniPath(m_dataPath);
}

void Book::setupWidgets()
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(1);
    column->addLayout(setupTopBar());
    column->addLayout(setupListArea());
    column->addLayout(setupPageBar());

    // Kept out of the layout and placed by hand from y = 47 down to the window's bottom. It covers
    // the icon grid and the page bar when shown, so neither has to be hidden.
    edtList = new QListWidget(this);
    edtList->setObjectName(QStringLiteral("edtList"));
    edtList->setGeometry(0, 47, windowWidth, windowHeight - 47);
    edtList->setFixedSize(windowWidth, windowHeight - 47);
    connect(edtList, &QListWidget::itemPressed, this, &Book::testPressEdtBook);
    connect(edtList, &QListWidget::itemDoubleClicked, this, &Book::openBook);
}

QLayout *Book::setupTopBar()
{
    auto *bar = new QGridLayout;
    bar->setContentsMargins(100, 5, 5, 25);
    titleLabel = new QLabel(this);
    titleLabel->setObjectName(QStringLiteral("titleLabel"));
    // The title gives way when the bar is short of room, so the window's buttons stay in it.
    titleLabel->setMaximumWidth(410);
    titleLabel->setFixedHeight(30);
    titleLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    titleLabel->setFont(bookSongFont(17));
    bar->addWidget(titleLabel, 0, 0);

    searchEdit = new lQLineEdit(this);
    searchEdit->setObjectName(QStringLiteral("searchEdit"));
    searchEdit->setFixedSize(210, 30);
    searchEdit->setFont(bookSongFont(17));
    searchEdit->setStyleSheet(QStringLiteral("QLineEdit {border:1px solid gray;border-radius:6px;padding:0.8px;"
                                             "selection-background-color:darkgray;}"));
    bar->addWidget(searchEdit, 0, 1);

    searchBtn = bookPictureButton(this, QSize(70, 35), tr("Search"), QStringLiteral("searchBtn"),
                                  QStringLiteral("Search_press"));
    searchBtn->setObjectName(QStringLiteral("searchBtn"));
    // Without this a click would take the keyboard focus out of the search box.
    searchBtn->setFocusPolicy(Qt::NoFocus);
    connect(searchBtn, &QPushButton::clicked, this, &Book::SearchBook);
    bar->addWidget(searchBtn, 0, 2);

    auto *modes = new QHBoxLayout;
    modes->setSpacing(0);
    modes->setContentsMargins(15, 0, 0, 0);
    iconBtn = bookPictureButton(this, QSize(41, 35), tr("Icon"), QStringLiteral("edtBookLeft"),
                                QStringLiteral("edtBookLeft_press"), QStringLiteral("edtBookLeft_check"));
    tabularBtn = bookPictureButton(this, QSize(41, 35), tr("Tabular"), QStringLiteral("edtBookRight"),
                                   QStringLiteral("edtBookRight_press"), QStringLiteral("edtBookRight_check"));
    iconBtn->setObjectName(QStringLiteral("iconBtn"));
    tabularBtn->setObjectName(QStringLiteral("tabularBtn"));
    connect(iconBtn, &QPushButton::clicked, this, &Book::btnBookLeft);
    connect(tabularBtn, &QPushButton::clicked, this, &Book::btnBookRight);
    modes->addWidget(iconBtn);
    modes->addWidget(tabularBtn);
    bar->addLayout(modes, 0, 3);

    auto *window = new QHBoxLayout;
    window->setContentsMargins(15, 0, 0, 0);
    // One name supplies three things: "exit" gives the pictures exit and exit_press and the object
    // name exitBtn. A new row therefore needs both pictures in the resources.
    const struct
    {
        const char *name;
        QString tip;
        void (Book::*slot)();
    } buttons[] = {{"version", tr("Version"), &Book::bookVersion},
                   {"minMain", tr("Min"), &Book::minBook},
                   {"exit", tr("Exit"), &Book::exitBook}};
    for (const auto &b : buttons) {
        const QString name = QString::fromLatin1(b.name);
        QPushButton *button = bookPictureButton(this, QSize(40, 30), b.tip, name, name + QStringLiteral("_press"));
        button->setObjectName(name + QStringLiteral("Btn"));
        connect(button, &QPushButton::clicked, this, b.slot);
        window->addWidget(button);
    }
    bar->addLayout(window, 0, 4);
    return bar;
}

QLayout *Book::setupListArea()
{
    auto *area = new QGridLayout;
    area->setSpacing(0);
    area->setContentsMargins(40, 5, 30, 20);
    iconList = new lQListWidget(this);
    iconList->setObjectName(QStringLiteral("iconList"));
    iconList->setFixedSize(900, 550);
    QFont font(QStringLiteral("MSYH"));
    font.setPointSize(9);
    iconList->setFont(font);
    iconList->setViewMode(QListView::IconMode);
    iconList->setGridSize(gridSize);
    iconList->setIconSize(iconSize);
    // Icon mode lets the user move items about by default; Static holds them on the grid, so what
    // is seen keeps the order of the rows.
    iconList->setMovement(QListView::Static);
    iconList->setWordWrap(true);
    iconList->setDragEnabled(false);
    iconList->setFrameShape(QFrame::NoFrame);
    iconList->setSpacing(0);
    iconList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    iconList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    iconList->setStyleSheet(QStringLiteral("QListView{background-color:transparent;color: rgb(180, 180, 180)}"));
    // Shares the grid cell with the list and holds the row at 550 pixels by itself.
    auto *strut = new QLabel(this);
    strut->setFixedSize(1, 550);
    strut->setEnabled(false);
    area->addWidget(strut, 0, 0);
    area->addWidget(iconList, 0, 0);
    return area;
}

QLayout *Book::setupPageBar()
{
    auto *bar = new QGridLayout;
    bar->setSpacing(1);
    bar->setContentsMargins(350, 45, 350, 15);
    QPushButton *pre = bookPictureButton(this, QSize(59, 35), tr("Pre"), QStringLiteral("Pre"), QStringLiteral("Pre_press"));
    pre->setObjectName(QStringLiteral("preBtn"));
    connect(pre, &QPushButton::clicked, this, &Book::BookPre);
    auto pageLabel = [this](const QString &text) {
        auto *label = new QLabel(text, this);
        label->setFixedSize(20, 20);
        label->setAlignment(Qt::AlignCenter);
        label->setFont(bookSongFont(14));
        return label;
    };
    pageBtn = new QPushButton(this);
    pageBtn->setObjectName(QStringLiteral("pageBtn"));
    pageBtn->setFixedSize(40, 25);
    pageBtn->setFocusPolicy(Qt::NoFocus);
    QFont pageFont = pageBtn->font();
    pageFont.setPointSize(13);
    pageBtn->setFont(pageFont);
    pageBtn->setStyleSheet(QStringLiteral("border-image: url(:/images/input.png);\ncolor: rgb(97, 62, 22);"));
    connect(pageBtn, &QPushButton::clicked, this, &Book::shownum_btnSlot);
    QPushButton *next = bookPictureButton(this, QSize(59, 35), tr("Next"), QStringLiteral("Next"), QStringLiteral("next_press"));
    next->setObjectName(QStringLiteral("nextBtn"));
    connect(next, &QPushButton::clicked, this, &Book::BookNext);
    bar->addWidget(pre, 0, 0);
    bar->addWidget(pageLabel(tr("The")), 0, 1);
    bar->addWidget(pageBtn, 0, 2);
    bar->addWidget(pageLabel(tr("Page")), 0, 3);
    bar->addWidget(next, 0, 4);
    return bar;
}

void Book::placeOnScreen()
{
    const int x = int((velbrook::screenWidth - windowWidth) / 2.0);
    int y = int((velbrook::screenHeight - windowHeight) / 2.0);
    // On a low screen the centred position leaves little room above, so the window goes almost to
    // the top: a computed y of 34 becomes 5, while 50 stays.
    if (y < 50)
        y = 5;
    move(x, y);
}

void Book::showList()
{
    // Shown before the reader is hidden, so one of the two windows is on screen throughout;
    // openBookAt() makes the change in the same order.
    show();
    readPenWin->hide();
}

void Book::SelectItem()
{
    // An empty list leaves the title and selectedRow as they were. Otherwise the row is remembered
    // for the table view, even if it is -1 because nothing is current.
    if (iconList->count() == 0)
        return;
    selectedRow = iconList->currentRow();
    showTitleOf(selectedRow);
}

void Book::showTitleOf(int row)
{
    // value() gives an empty string for a row outside the list, so a row of -1 clears the title.
    titleLabel->setText(bookNames.value(row));
}

void Book::GetSelectItem()
{
    if (iconList->count() > 0)
        openBookAt(iconList->currentRow());
}

void Book::openBook()
{
    // Row 0 of the table doesn't stand for a book: row 1 is index 0 of bookNames, and a double
    // click on row 0 gives -1 and opens nothing.
    const int row = edtList->currentRow() - 1;
    if (edtList->count() > 1 && row >= 0)
        openBookAt(row);
}

// Common end of both views; row is an index into bookNames and is checked here, so callers may
// pass -1. When the book's file doesn't exist the title still changes, but the shelf stays up and
// the reader is left untouched.
void Book::openBookAt(int row)
{
    if (row < 0 || row >= bookNames.size())
        return;
    const QString name = bookNames.at(row);
    const QString path = ShelfRules::bookFile(m_dataPath, name);
    showTitleOf(row);
    if (!QFile::exists(path)) {
        qDebug() << " error   is  here";
        return;
    }
    keyBoard->closeKeyboard();
    readPenWin->loadBookFile(path);
    readPenWin->show();
    hide();
}

void Book::btnBookLeft()
{
    shelfMode = 0;
    iconBtn->setChecked(true);
    iconBtn->setEnabled(false);
    tabularBtn->setChecked(false);
    tabularBtn->setEnabled(true);
    // The grid is refilled before a row is selected, because the row set below must exist in the
    // new contents.
    if (iconViewStale) {
        iconViewStale = false;
        fillIconView(m_dataPath);
    }
    if (!bookNames.isEmpty()) {
        // The remembered row may no longer fit the list: with 10 icons, 12 becomes 9 and -1
        // becomes 0. SelectItem() then stores the corrected row and sets the title from it.
        iconList->setCurrentRow(qBound(0, selectedRow, iconList->count() - 1));
        SelectItem();
    }
    edtList->hide();
    updatePageNums();
    saveShelfMode();
}

void Book::btnBookRight()
{
    shelfMode = 1;
    tabularBtn->setChecked(true);
    tabularBtn->setEnabled(false);
    iconBtn->setChecked(false);
    iconBtn->setEnabled(true);
    edtList->show();
    edtList->raise();
    // iconViewStale is read but left set: the icon grid still has to be refilled when
    // btnBookLeft() switches back.
    if (iconViewStale || editListPending)
        buildEditList();
    if (!bookNames.isEmpty()) {
        // One further down than in the icon grid, so with nothing selected, -1, the table's row 0
        // becomes current.
        edtList->setCurrentRow(selectedRow + 1);
        titleLabel->setText(editRowName(edtList->currentRow()));
    }
    saveShelfMode();
}

void Book::softKeyIn()
{
    // Starting a running timer restarts it, so several focus changes within 100 ms lead to a
    // single timeout.
    keyboardDelay->start();
}

void Book::minBook()
{
    // The on-screen keyboard is a program of its own and wouldn't be minimised along with this
    // window.
    keyBoard->closeKeyboard();
    showMinimized();
}

void Book::exitBook()
{
    keyBoard->closeKeyboard();
    // The reader is created without this window as its parent, so closing the shelf doesn't close
    // it. It is told to close first, while this object can still emit.
    if (readPenWin)
        emit close_readpen();
    close();
}

void Book::bookVersion()
{
    const QString text = tr("Velbrook, the talking-book player") + QLatin1Char('\n') + tr("Version v2.1")
                         + QLatin1Char('\n') + tr("Release 2012.09.17");
    PromptService::message(this, QMessageBox::Information, tr("About"), text, QMessageBox::Ok);
}

void Book::mousePressEvent(QMouseEvent *event)
{
    // A press on the window also ends the number pad's turn: the flag is cleared first, then the
    // page display is brought up to date.
    if (numKeyShown) {
        numKeyShown = false;
        updatePageNums();
    }
    if (event->button() == Qt::LeftButton) {
        dragging = true;
        pressPos = event->pos();
    }
}

void Book::mouseMoveEvent(QMouseEvent *event)
{
    // Set by the left button alone, so moving with another button held doesn't drag the window.
    if (!dragging)
        return;
    const QPoint global = event->globalPos();
    // The window has no frame, so it is moved by hand. Subtracting the grip point keeps it under
    // the pointer: pressed at (30, 10) and now at (400, 300), the window goes to (370, 290). The
    // limits apply to the pointer, not the window; beyond them the window stays at its last place
    // until the pointer returns.
    if (global.x() >= 20 && global.x() <= velbrook::screenWidth - 20 && global.y() >= 20
        && global.y() <= velbrook::screenHeight - 60)
        move(global - pressPos);
}

void Book::mouseReleaseEvent(QMouseEvent *event)
{
    // Whichever button is released ends the drag.
    Q_UNUSED(event)
    dragging = false;
}

void Book::keyPressEvent(QKeyEvent *event)
{
    // Left, Up and Page Up all go back, their counterparts forward. Other keys turn no page but
    // still refresh the page number, and none are passed to the base class.
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_PageUp:
        BookPre();
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_PageDown:
        BookNext();
        break;
    default:
        break;
    }
    updatePageNums();
}

void Book::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A pixmap brush is tiled, not scaled, so the picture has to match the window's size to appear
    // once. The window and the list get the same brush in their palettes, and auto-fill makes the
    // window paint its own.
    const QBrush background(QPixmap(QStringLiteral(":/images/bookshelfbk.png")));
    for (QWidget *widget : {static_cast<QWidget *>(this), static_cast<QWidget *>(iconList)}) {
        QPalette palette = widget->palette();
        palette.setBrush(QPalette::Window, background);
        widget->setPalette(palette);
    }
    setAutoFillBackground(true);
}
