// The synchronisation window's two pages: top strips, headers, tables, pager strips,
// loading animations and empty pictures.
#include "store/Sysnc.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMovie>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The object name lets style sheets and findChild reach the button. NoFocus keeps a click from
// taking the keyboard focus, and the parent owns the result.
QPushButton *sysncLayoutButton(QWidget *parent, const QString &name, const QSize &size)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(name);
    button->setFixedSize(size);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QLabel *sysncLayoutLabel(QWidget *parent, const QString &name, const QSize &size, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFixedSize(size);
    return label;
}

}

// Switches the controls but not the total label, which takes no input. It can be const because
// only the widgets pointed to change, not the pointers.
void Sysnc::Pager::setEnabled(bool enabled) const
{
    // The casts give the list one element type; the compiler could not deduce one from button and
    // spin box pointers mixed.
    for (QWidget *w : {static_cast<QWidget *>(first), static_cast<QWidget *>(previous),
                       static_cast<QWidget *>(next), static_cast<QWidget *>(last), static_cast<QWidget *>(spin),
                       static_cast<QWidget *>(go)}) {
        if (w)
            w->setEnabled(enabled);
    }
}

// Makes one set of page controls for either strip. The prefix keeps the object names apart:
// "m_appSysnc" gives "m_appSysncfirstPageBtn". Both sets are connected to the same slots, and the
// clicked signal does not say which page it belongs to, so those slots must find that out
// themselves. Placing the controls in a layout is left to the caller.
Sysnc::Pager Sysnc::buildPagerControls(QLabel *strip, const QString &prefix, int curPage, int pageCount)
{
    Pager pager;
    pager.first = sysncLayoutButton(strip, prefix + QStringLiteral("firstPageBtn"), QSize(28, 20));
    pager.first->setText(tr("Home page"));
    pager.previous = sysncLayoutButton(strip, prefix + QStringLiteral("prePageBtn"), QSize(37, 20));
    pager.previous->setText(tr("The previous page"));
    pager.next = sysncLayoutButton(strip, prefix + QStringLiteral("nextPageBtn"), QSize(37, 20));
    pager.next->setText(tr("The next page"));
    pager.last = sysncLayoutButton(strip, prefix + QStringLiteral("endPageBtn"), QSize(28, 20));
    pager.last->setText(tr("end page"));
    pager.spin = new QSpinBox(strip);
    pager.spin->setObjectName(prefix + QStringLiteral("pageNumSpin"));
    pager.spin->setFixedSize(52, 20);
    pager.spin->setMinimum(1);
    // The range must be set before the value, because a spin box clamps to its current range. With
    // the default maximum of 99, page 120 of 150 would otherwise become 99. A page count below 1
    // leaves 1 as the sole choice.
    pager.spin->setRange(1, pageCount);
    pager.spin->setValue(curPage);
    // Events for the spin box pass through this window's eventFilter before the box sees them.
    pager.spin->installEventFilter(this);
    pager.go = sysncLayoutButton(strip, prefix + QStringLiteral("gotoPageBtn"), QSize(37, 22));
    pager.go->setToolTip(tr("skip"));
    // The %1 is not filled in here; pager.total gives access to the label once the page count is
    // to be shown.
    pager.total = sysncLayoutLabel(strip, prefix + QStringLiteral("label2"), QSize(80, 20), tr("total %1 page"));
    connect(pager.first, &QPushButton::clicked, this, &Sysnc::sltFirstPage);
    connect(pager.previous, &QPushButton::clicked, this, &Sysnc::sltPageUp);
    connect(pager.next, &QPushButton::clicked, this, &Sysnc::sltPageDown);
    connect(pager.last, &QPushButton::clicked, this, &Sysnc::sltLastPage);
    connect(pager.go, &QPushButton::clicked, this, &Sysnc::sltGotoPage);
    return pager;
}

// The strip starts as a child of the window. When buildAppPage puts it into its layout, it becomes
// a child of that page.
QLabel *Sysnc::buildAppPager()
{
    auto *strip = new QLabel(this);
    strip->setObjectName(QStringLiteral("m_appSysncbottomLabel"));
    strip->setFixedSize(762, 45);
    m_appRefreshBtn = sysncLayoutButton(strip, QStringLiteral("m_appSysncrefurbishBtn"), QSize(57, 22));
    connect(m_appRefreshBtn, &QPushButton::clicked, this, &Sysnc::sltRefreshCurAppSysncPage);
    m_appPager = buildPagerControls(strip, QStringLiteral("m_appSysnc"), m_appCurPage, m_appPageCount);
    // A second pointer to the same spin box, not another widget; replacing one means replacing
    // both.
    m_appSysncpageNumSpin = m_appPager.spin;
    QLabel *what = sysncLayoutLabel(strip, QStringLiteral("m_appSysnclabel1"), QSize(12, 20), tr("What page"));
    QLabel *page = sysncLayoutLabel(strip, QStringLiteral("m_appSysnclabel3"), QSize(12, 20), tr("page"));

    auto *row = new QHBoxLayout(strip);
    row->addSpacing(10);
    row->addWidget(m_appRefreshBtn);
    row->addStretch(2);
    row->addWidget(m_appPager.first);
    row->addWidget(m_appPager.previous);
    row->addWidget(m_appPager.next);
    row->addWidget(m_appPager.last);
    row->addStretch(1);
    row->addWidget(what, 2);
    row->addWidget(m_appPager.spin);
    row->addWidget(page, 1);
    row->addWidget(m_appPager.go);
    row->addSpacing(15);
    row->addWidget(m_appPager.total);
    row->addSpacing(5);
    row->setContentsMargins(0, 0, 0, 0);
    return strip;
}

// Works like buildAppPager, with a select-all box and a synchronise button in front of the page
// controls.
QLabel *Sysnc::buildResPager()
{
    auto *strip = new QLabel(this);
    strip->setObjectName(QStringLiteral("resSysncbottomLabel"));
    strip->setFixedSize(762, 45);
    QLabel *select =
        sysncLayoutLabel(strip, QStringLiteral("m_resSelectBottomLabel"), QSize(60, 23), tr("    Select"));
    // The box is a child of the label and lies on top of it, outside any layout. It covers x from
    // 6 to 25, and the spaces that begin the label's text move the word to the right of it.
    m_resMainCheckBox = new QCheckBox(select);
    m_resMainCheckBox->setGeometry(6, 2, 20, 20);
    // Uses clicked and not a state signal, so sltMainckState runs for the user's clicks but not
    // when code calls setChecked.
    connect(m_resMainCheckBox, &QCheckBox::clicked, this, &Sysnc::sltMainckState);
    m_resSysncBottomBtn = sysncLayoutButton(strip, QStringLiteral("m_resSysncBottomBtn"), QSize(60, 23));
    m_resSysncBottomBtn->setText(tr("Synchronous"));
    connect(m_resSysncBottomBtn, &QPushButton::clicked, this, &Sysnc::sltSysncRes);
    m_resPager = buildPagerControls(strip, QStringLiteral("m_resSysnc"), m_resCurPage, m_resPageCount);
    m_resSysncpageNumSpin = m_resPager.spin;
    QLabel *what = sysncLayoutLabel(strip, QStringLiteral("m_resSysnclabel1"), QSize(12, 20), tr("What page"));
    QLabel *page = sysncLayoutLabel(strip, QStringLiteral("m_resSysnclabel3"), QSize(12, 20), tr("page"));

    auto *row = new QHBoxLayout(strip);
    // With the automatic spacing off, the gaps are exactly the numbers added below, such as the 6
    // pixels between the page buttons.
    row->setSpacing(0);
    row->addSpacing(5);
    row->addWidget(select);
    row->addWidget(m_resSysncBottomBtn);
    row->addStretch(1);
    row->addWidget(m_resPager.first);
    row->addSpacing(6);
    row->addWidget(m_resPager.previous);
    row->addSpacing(6);
    row->addWidget(m_resPager.next);
    row->addSpacing(6);
    row->addWidget(m_resPager.last);
    row->addSpacing(110);
    row->addWidget(what, 2);
    row->addSpacing(6);
    row->addWidget(m_resPager.spin);
    row->addSpacing(6);
    row->addWidget(page, 1);
    row->addSpacing(6);
    row->addWidget(m_resPager.go);
    row->addSpacing(15);
    row->addWidget(m_resPager.total);
    row->addSpacing(5);
    row->setContentsMargins(0, 0, 0, 0);
    return strip;
}

// Holds the settings both tables share. Column widths and hidden columns differ, so each page sets
// them after this call.
QTableWidget *Sysnc::buildTable(QLabel *page, const QString &name, int columns)
{
    auto *table = new QTableWidget(page);
    table->setObjectName(name);
    table->horizontalHeader()->setObjectName(name + QStringLiteral("Header"));
    table->setFixedWidth(754);
    table->setColumnCount(columns);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Clicking marks no row, while widgets placed in cells still take their clicks.
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setWindowFlags(Qt::FramelessWindowHint);
    table->setFocusPolicy(Qt::NoFocus);
    table->setRowCount(0);
    table->setIconSize(QSize(60, 60));
    table->setShowGrid(false);
    table->horizontalHeader()->setStretchLastSection(true);
    // Fixed sections cannot be dragged by the user; their sizes come from code, apart from the
    // last visible column, which stretches to fill the width.
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->setAlternatingRowColors(true);
    // A hidden header still controls the section sizes, so the settings above stay in force.
    table->horizontalHeader()->setVisible(false);
    table->verticalHeader()->setVisible(false);
    return table;
}

// Builds a cover for the time a page is loading and returns the movie through the last parameter,
// so that the caller can stop or restart it.
QLabel *Sysnc::buildMovieLabel(QLabel *page, const QString &name, const QString &smallName, QMovie **movie)
{
    auto *label = new QLabel(page);
    label->setObjectName(name);
    // Placed by hand, not by a layout. It spans y from 29 to 500: below the 28 pixel top strip and
    // above the pager, which starts at 548 - 45 = 503. The header and table are covered while the
    // strip and pager stay reachable.
    label->setGeometry(3, 29, 754, 472);
    auto *small = new QLabel(label);
    small->setObjectName(smallName);
    small->setGeometry(322, 180, 100, 100);
    *movie = new QMovie(QStringLiteral(":/images/1.gif"), QByteArray(), this);
    // A label does not take ownership of its movie, so the movie was given the window as its
    // parent, which deletes it.
    small->setMovie(*movie);
    (*movie)->start();
    return label;
}

// Needs a finished pager strip, which goes in as the last row of the column. The page has a fixed
// height of 548: 28 for the top strip, 47 for the header and 45 for the pager leave 428 for the
// table.
void Sysnc::buildAppPage(QLabel *pager)
{
    m_appPage = new QLabel(this);
    m_appPage->setFixedSize(760, 548);
    auto *top = sysncLayoutLabel(m_appPage, QStringLiteral("m_AppSysncTopLabel"), QSize(755, 28), QString());
    m_appOneKeySysncBtn = new QPushButton(tr("One-button synchronization"), top);
    m_appOneKeySysncBtn->setObjectName(QStringLiteral("m_appOneKeySysncBtn"));
    m_appOneKeySysncBtn->setGeometry(15, 3, 60, 23);
    m_appOneKeySysncBtn->setCursor(Qt::PointingHandCursor);
    connect(m_appOneKeySysncBtn, &QPushButton::clicked, this, &Sysnc::sltAppOneKeySyn);
    auto *caption = new QLabel(tr("(The state of the application on the cloud sync to the device)"), top);
    caption->setObjectName(QStringLiteral("m_appLabel"));
    caption->setGeometry(100, 0, 250, 30);

    auto *header = new QLabel(m_appPage);
    header->setFixedSize(754, 47);
    // By default scaled ignores the aspect ratio, so the picture fills the header exactly.
    header->setPixmap(QPixmap(QStringLiteral(":/images/btnBack.png")).scaled(754, 47));
    auto *headerText = new QLabel(tr("Application can be synchronized"), header);
    headerText->setObjectName(QStringLiteral("m_appTextSynscLabel"));
    headerText->setGeometry(15, 10, 150, 30);
    m_appHelpBtn = sysncLayoutButton(header, QStringLiteral("m_appHelpBtn"), QSize(53, 16));
    m_appHelpBtn->move(690, 16);
    connect(m_appHelpBtn, &QPushButton::clicked, this, &Sysnc::sltCreateHelpWin);

    m_AppSysncTable = buildTable(m_appPage, QStringLiteral("m_AppSysncTable"), 5);
    // The four widths add up to 748 in a table 754 wide; the last visible column stretches over
    // what remains.
    const int widths[] = {70, 505, 70, 103};
    for (int i = 0; i < 4; ++i)
        m_AppSysncTable->setColumnWidth(i, widths[i]);
    // A hidden column keeps its items, so a row can carry data here that the user does not see.
    m_AppSysncTable->setColumnHidden(4, true);

    m_appSysncMovieLabel = buildMovieLabel(m_appPage, QStringLiteral("m_appSysncMovieLabel"),
                                           QStringLiteral("m_smallAppSysncMovieLabel"), &m_appMovie);
    m_appEmptyLabel = new QLabel(m_appPage);
    // Also placed by hand: it starts at y 78, just below the table's top edge at 28 + 47 = 75, and
    // ends at 78 + 425 = 503, where the pager begins.
    m_appEmptyLabel->setGeometry(3, 78, 754, 425);
    m_appEmptyLabel->setPixmap(QPixmap(QStringLiteral(":/images/noSysnc.png")));
    m_appEmptyLabel->hide();

    auto *column = new QVBoxLayout(m_appPage);
    column->addWidget(top);
    column->addWidget(header);
    column->addWidget(m_AppSysncTable);
    column->addWidget(pager);
    column->setSpacing(0);
    column->setContentsMargins(3, 0, 0, 0);
    // The empty picture was created after the loading cover and would lie above it when both show.
    // Raising comes last, so the cover is on top of everything added before.
    m_appSysncMovieLabel->raise();
}

// Follows the same plan and measurements as buildAppPage, so a change to strip heights or overlay
// positions there usually belongs here too.
void Sysnc::buildResPage(QLabel *pager)
{
    m_resPage = new QLabel(this);
    m_resPage->setFixedSize(760, 548);
    auto *top = sysncLayoutLabel(m_resPage, QStringLiteral("m_ResSysncTopLabel"), QSize(755, 28), QString());
    resoneKeySysncBtn = new QPushButton(tr("One-button synchronization"), top);
    resoneKeySysncBtn->setObjectName(QStringLiteral("resoneKeySysncBtn"));
    resoneKeySysncBtn->setGeometry(15, 3, 60, 23);
    resoneKeySysncBtn->setCursor(Qt::PointingHandCursor);
    connect(resoneKeySysncBtn, &QPushButton::clicked, this, &Sysnc::sltOneKeySysnc);
    auto *caption = new QLabel(tr("(The state of the resource on the cloud sync to the device)"), top);
    caption->setObjectName(QStringLiteral("m_resLabel"));
    caption->setGeometry(100, 0, 250, 30);

    auto *header = new QLabel(m_resPage);
    header->setFixedSize(754, 47);
    header->setPixmap(QPixmap(QStringLiteral(":/images/btnBack.png")).scaled(754, 47));
    auto *headerText = new QLabel(tr("Synchronization resources"), header);
    headerText->setObjectName(QStringLiteral("textresSysncLabel"));
    headerText->setGeometry(15, 10, 150, 30);
    m_resHelpBtn = sysncLayoutButton(header, QStringLiteral("reshelpBtn"), QSize(53, 16));
    m_resHelpBtn->move(690, 16);
    connect(m_resHelpBtn, &QPushButton::clicked, this, &Sysnc::sltCreateResHelpWin);

    m_ResSysncTable = buildTable(m_resPage, QStringLiteral("m_ResSysncTable"), 2);
    // One column takes the whole width, unlike the four visible ones of the application table;
    // column 1 is hidden and can hold row data.
    m_ResSysncTable->setColumnWidth(0, 755);
    m_ResSysncTable->setColumnHidden(1, true);

    m_resSysncMovieLabel = buildMovieLabel(m_resPage, QStringLiteral("m_resSysncMovieLabel"),
                                           QStringLiteral("m_smallResSysncMovieLabel"), &m_resMovie);
    m_resEmptyLabel = new QLabel(m_resPage);
    m_resEmptyLabel->setGeometry(3, 78, 754, 425);
    m_resEmptyLabel->setPixmap(QPixmap(QStringLiteral(":/images/noSysnc.png")));
    m_resEmptyLabel->hide();

    auto *column = new QVBoxLayout(m_resPage);
    column->addWidget(top);
    column->addWidget(header);
    column->addWidget(m_ResSysncTable);
    column->addWidget(pager);
    column->setSpacing(0);
    column->setContentsMargins(3, 0, 0, 0);
    // Needed for the same stacking reason as on the application page: m_resEmptyLabel is the
    // younger sibling.
    m_resSysncMovieLabel->raise();
}

// Call this only after both tables and the tab widget exist, since all three pointers are used
// directly.
void Sysnc::setBtnStyle()
{
    // The alternate colour takes effect because buildTable turns alternating rows on.
    const QString table = QStringLiteral(
        " QTableWidget{background-color: white;border:0px solid gainsboro;alternate-background-color: #eeeeee;}");
    m_AppSysncTable->setStyleSheet(table);
    m_ResSysncTable->setStyleSheet(table);
    // The order of the two rules matters. Both match a selected tab under the mouse, and with
    // equal weight the later one wins, so that tab keeps its selected picture.
    m_tabWidget->setStyleSheet(
        QStringLiteral(" QTabBar::tab:hover {border-image: url(:/images/cloud_source_hovering.png);width: 38px;"
                       "height: 129px;background: transparent;position: absolute;}") +
        QStringLiteral("\t\t\t\t\t\t\t   ") +
        QStringLiteral("QTabBar::tab:selected {border-image: url(:/images/cloud_source.png);width: 38px;"
                       "height: 129px;background: transparent;position: absolute;}"));
}
