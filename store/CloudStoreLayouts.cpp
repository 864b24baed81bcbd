// The store window's pages: application, update and resource pages, their tables and
// the waiting and result pictures over each list.
#include "store/CloudStore.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMovie>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The object name is more than a label: the resource pages find their buttons again through
// findChild with it. The geometry is relative to the parent, as the bars have no layout of their
// own.
QPushButton *storeLayoutButton(QWidget *parent, const QString &name, const QRect &geometry)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    // Keeps a click on the button from taking the keyboard focus out of a search field.
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// A strip of fixed size on which fields, lists and buttons are placed by hand, so their rectangles
// have to fit into 754 by 47.
QLabel *storeLayoutBar(QWidget *parent)
{
    auto *bar = new QLabel(parent);
    bar->setFixedSize(754, 47);
    // scaled() ignores the picture's proportions by default, so it fills the strip exactly.
    bar->setPixmap(QPixmap(QStringLiteral(":/images/btnBack.png")).scaled(754, 47));
    return bar;
}

QLabel *storeTopLabel(QWidget *parent, const QString &name, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFixedSize(755, 32);
    return label;
}

// Filling the empty box selects row 0. Callers connect their slots only afterwards, so building a
// list starts no request.
QComboBox *storeFilterList(QWidget *parent, const QRect &geometry, const QStringList &items, QObject *filter)
{
    auto *list = new QComboBox(parent);
    list->setObjectName(QStringLiteral("ComboBoxStyle"));
    list->setGeometry(geometry);
    list->addItems(items);
    list->setFocusPolicy(Qt::NoFocus);
    // The filter object sees the events of the box before the box does; the callers here pass the
    // window itself.
    list->installEventFilter(filter);
    return list;
}

}

// Builds the table shared by all the lists. The widths describe the visible columns only, and one
// hidden column is added behind them: {70, 455, 70, 60, 100} gives six columns, with column 5
// hidden.
QTableWidget *CloudStore::createListTable(QWidget *parent, const QString &headerName, const QList<int> &widths,
                                          bool resource)
{
    auto *table = new QTableWidget(parent);
    // The table's name is the header's name without "Header": "m_usualAppTableHeader" gives
    // "m_usualAppTable". Renaming a header therefore renames its table.
    table->setObjectName(QString(headerName).remove(QStringLiteral("Header")));
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setFocusPolicy(Qt::NoFocus);
    // One more than the widths, to hold the id column hidden below.
    table->setColumnCount(widths.size() + 1);
    table->setRowCount(0);
    table->setIconSize(QSize(60, 60));
    table->setShowGrid(false);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setAlternatingRowColors(true);
    QHeaderView *header = table->horizontalHeader();
    header->setObjectName(headerName);
    header->setStretchLastSection(true);
    // Fixed stops the user from dragging the columns, while setColumnWidth still works from code.
    header->setSectionResizeMode(QHeaderView::Fixed);
    // A lab row closes its play or download column to nothing.
    header->setMinimumSectionSize(0);
    header->setVisible(false);
    table->verticalHeader()->setVisible(false);
    for (int c = 0; c < widths.size(); ++c)
        table->setColumnWidth(c, widths.at(c));
    // The last column carries the item's id.
    table->setColumnHidden(widths.size(), true);
    // Matches the width of the filter bar above the resource tables.
    if (resource)
        table->setFixedWidth(754);
    return table;
}

// Builds a picture that lies over a list and belongs to no layout, so position and size must be
// given to fit the page. It is not hidden here: it shows with its page until a result arrives. The
// movie is handed back through the last argument.
QLabel *CloudStore::createWaitingLabel(QWidget *parent, const QString &name, const QString &smallName,
                                       const QSize &size, const QPoint &at, int smallY, QMovie **movie)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(QRect(at, size));
    auto *small = new QLabel(label);
    small->setObjectName(smallName);
    // Puts the 100 by 100 animation near the middle. In a label 427 high the exact middle would be
    // (427 - 100) / 2, about 163, and callers pass 162; for 472 it would be 186, and they pass
    // 180.
    small->setGeometry(322, smallY, 100, 100);
    *movie = new QMovie(QStringLiteral(":/images/1.gif"), QByteArray(), this);
    // setMovie does not take ownership, which is why the movie was given the window as its parent.
    small->setMovie(*movie);
    (*movie)->start();
    // Lifts it above the table and the pager made so far. A result label created later still lies
    // on top of it, so the loading code hides that label before showing this one.
    label->raise();
    return label;
}

// Builds the picture for an empty list. It starts hidden, and showAppPage or showResPage brings it
// up when a result has no rows to show.
QLabel *CloudStore::createResultLabel(QWidget *parent, const QSize &size, const QPoint &at, const QString &picture,
                                      const QSize &pictureSize)
{
    auto *label = new QLabel(parent);
    label->setGeometry(QRect(at, size));
    QPixmap shown(picture);
    // A default QSize() is invalid and leaves the picture at its own size.
    if (pictureSize.isValid())
        shown = shown.scaled(pictureSize);
    label->setPixmap(shown);
    label->hide();
    return label;
}

// Builds the application page with its filter bar and the usual list. bottomLabel must exist
// before this runs, because it goes into the panel's layout. The page's own layout is set later,
// in createSubjectAppWidget, once both panels exist.
void CloudStore::createAppListWidget()
{
    m_appPage = new QLabel(this);
    m_appPage->setFixedSize(760, 550);
    m_appTopLabel = storeTopLabel(m_appPage, QStringLiteral("m_appTopLabel"), tr("  application list"));
    m_appFilterBar = storeLayoutBar(m_appPage);

    m_subjectAppBtn = storeLayoutButton(m_appFilterBar, QStringLiteral("m_subjectAppBtn"), QRect(10, 11, 79, 28));
    m_subjectAppBtn->setCheckable(true);
    // The subject list is the one shown at first; this agrees with the usual panel being hidden at
    // the end of its set-up.
    m_subjectAppBtn->setChecked(true);
    m_usualAppBtn = storeLayoutButton(m_appFilterBar, QStringLiteral("m_usualAppBtn"), QRect(99, 11, 79, 28));
    m_usualAppBtn->setCheckable(true);

    // The order is fixed by sltSelectPhaseApp, which turns rows 0 to 4 into phase codes, and by
    // sltSelectSubjectApp, which locks the subject box for row 1.
    m_appPhaseList = QStringList{tr("all the study period"), tr("young children"), tr("primary school"),
                                 tr("middle school"), tr("high school")};
    // Order matters here too. Until a phase is picked, sltSelectSubjectApp looks up the chosen row
    // in the subject table for phase row 0, so each text must stand at the row of its code.
    m_appSubjectList = QStringList{
        tr("all the subjects"), tr("Chinese"), tr("mathematics"), tr("English"), tr("physical"), tr("chemical"),
        tr("biological"), tr("history"), tr("geographic"), tr("personal character and life"),
        tr("Ideology and moral character"), tr("The ideological and political"), tr("music"), tr("art"),
        tr("Sports and health"), tr("Information technology"), tr("science"), tr("Personal character and social"),
        tr("History and society"), tr("sports")};
    m_phaseComboBox = storeFilterList(m_appFilterBar, QRect(190, 10, 156, 27), m_appPhaseList, this);
    m_subjectAppComboBox = storeFilterList(m_appFilterBar, QRect(355, 10, 156, 27), m_appSubjectList, this);
    // Neither box is connected yet, so setting the rows loads nothing.
    m_phaseComboBox->setCurrentIndex(0);
    m_subjectAppComboBox->setCurrentIndex(0);

    editForSearch = new QLineEdit(m_appFilterBar);
    editForSearch->setObjectName(QStringLiteral("editForSearch"));
    editForSearch->setGeometry(520, 10, 156, 27);
    editForSearch->installEventFilter(this);
    btnForSearch = storeLayoutButton(m_appFilterBar, QStringLiteral("btnForSearch"), QRect(685, 11, 60, 24));
    btnForSearch->setToolTip(tr("search"));
    btnForSearch->setFlat(true);

    m_appTypeGroup = new QButtonGroup(this);
    m_appTypeGroup->setExclusive(true);
    // Buttons added without an id get -2, -3 and so on in the order they are added. The usual list
    // is thus -2 and the subject list -3, the numbers tested in sltChangeAppType and
    // currentPagedListKey. Swapping these two lines would swap the lists.
    m_appTypeGroup->addButton(m_usualAppBtn);
    m_appTypeGroup->addButton(m_subjectAppBtn);

    m_usualAppPanel = new QLabel(m_appPage);
    m_usualAppPanel->setFixedSize(754, 478);
    m_usualAppTable = createListTable(m_usualAppPanel, QStringLiteral("m_usualAppTableHeader"),
                                      {70, 455, 70, 60, 100}, false);
    auto *usual = new QVBoxLayout(m_usualAppPanel);
    usual->setSpacing(0);
    usual->setContentsMargins(0, 0, 0, 7);
    usual->addWidget(m_usualAppTable);
    usual->addWidget(bottomLabel);
    // At 427 high in a panel of 478, the picture covers the table and leaves 51 at the bottom for
    // the pager and the margin of 7, so the pager stays in sight while a load runs.
    m_appMovieLabel = createWaitingLabel(m_usualAppPanel, QStringLiteral("m_appMovieLabel"),
                                         QStringLiteral("m_smallAppMovieLabel"), QSize(755, 427), QPoint(0, 0), 162,
                                         &m_appMovie);
    m_appResultLabel = createResultLabel(m_usualAppPanel, QSize(755, 427), QPoint(0, 0),
                                         QStringLiteral(":/images/noResult.png"), QSize(755, 427));
    m_usualAppPanel->hide();

    connect(m_appTypeGroup, &QButtonGroup::idClicked, this, &CloudStore::sltChangeAppType);
    // The connections come last, after the boxes have their texts and rows, so that only later
    // changes reach the slots.
    connect(m_phaseComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CloudStore::sltSelectPhaseApp);
    connect(m_subjectAppComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CloudStore::sltSelectSubjectApp);
    connect(btnForSearch, &QPushButton::clicked, this, &CloudStore::sltbtnForSearch);
}

// Has to run after createAppListWidget, whose page, top label, filter bar and usual panel it uses,
// and after subjectbottomLabel has been made.
void CloudStore::createSubjectAppWidget()
{
    m_subjectAppPanel = new QLabel(m_appPage);
    m_subjectAppPanel->setFixedSize(754, 478);
    m_subjectAppTable = createListTable(m_subjectAppPanel, QStringLiteral("m_subjectAppTableHeader"),
                                        {70, 450, 70, 60, 100}, false);
    auto *subject = new QVBoxLayout(m_subjectAppPanel);
    subject->setSpacing(0);
    subject->setContentsMargins(0, 0, 0, 7);
    subject->addWidget(m_subjectAppTable);
    subject->addWidget(subjectbottomLabel);
    m_subAppMovieLabel = createWaitingLabel(m_subjectAppPanel, QStringLiteral("m_subAppMovieLabel"),
                                            QStringLiteral("m_smallSubAppMovieLabel"), QSize(755, 427), QPoint(0, 0),
                                            162, &m_subAppMovie);
    m_subAppResultLabel = createResultLabel(m_subjectAppPanel, QSize(755, 427), QPoint(0, 0),
                                            QStringLiteral(":/images/noResult.png"), QSize(755, 427));

    // Both panels go into one column. A layout gives no room to a hidden widget, so whichever
    // panel sltChangeAppType shows sits directly under the filter bar.
    auto *page = new QVBoxLayout(m_appPage);
    page->setSpacing(0);
    page->setContentsMargins(3, 0, 0, 0);
    page->addWidget(m_appTopLabel);
    page->addWidget(m_appFilterBar);
    page->addWidget(m_usualAppPanel);
    page->addWidget(m_subjectAppPanel);
}

// Builds the upgrade page. It has neither filters nor a pager, so listView supplies just the
// table, the two pictures and the row counter for "updateApp".
void CloudStore::createUpdateWidget()
{
    updateListLabel = new QLabel(this);
    updateListLabel->setObjectName(QStringLiteral("updateListLabel"));
    updateListLabel->setFixedSize(760, 550);
    m_updateTopLabel = storeTopLabel(updateListLabel, QStringLiteral("m_updateTopLabel"),
                                     tr("  Application upgrade list"));
    m_updatePanel = new QLabel(updateListLabel);
    m_updatePanel->setFixedSize(754, 480);
    m_updateAppTable = createListTable(m_updatePanel, QStringLiteral("m_updateAppTableHeader"),
                                       {70, 350, 130, 100, 100}, false);
    auto *panel = new QVBoxLayout(m_updatePanel);
    panel->setContentsMargins(0, 0, 0, 7);
    panel->addWidget(m_updateAppTable);
    // 472 of the panel's 480 are covered; there is no pager in the panel to leave free. The button
    // bar lies outside it, in the page's own layout.
    m_updateMovieLabel = createWaitingLabel(m_updatePanel, QStringLiteral("m_updateMovieLabel"),
                                            QStringLiteral("m_smallUpdateMovieLabel"), QSize(755, 472), QPoint(0, 0),
                                            180, &m_updateMovie);
    m_updateResultLabel = createResultLabel(m_updatePanel, QSize(755, 472), QPoint(0, 0),
                                            QStringLiteral(":/images/noNeedUpdate.png"), QSize(755, 472));

    updateBottomLabel = new QLabel(updateListLabel);
    updateBottomLabel->setObjectName(QStringLiteral("updateBottomLabel"));
    updateBottomLabel->setFixedSize(755, 45);
    updateBottomBtn = storeLayoutButton(updateBottomLabel, QStringLiteral("updateBottomBtn"), QRect(10, 12, 57, 22));

    auto *page = new QVBoxLayout(updateListLabel);
    page->setSpacing(0);
    page->setContentsMargins(3, 0, 0, 0);
    page->addWidget(m_updateTopLabel);
    page->addWidget(m_updatePanel);
    page->addWidget(updateBottomLabel);

    connect(updateBottomBtn, &QPushButton::clicked, this, &CloudStore::sltUpdateAppPage);
}

// Builds the frame common to the three resource pages. Page, bar and table come back through the
// pointers. The search field and the buttons do not, so callers fetch them from the bar by the
// names they passed in. The pager must already exist, as it is added to the layout here.
QLabel *CloudStore::createResPage(QLabel **page, const QString &topName, const QString &topText, QLabel **bar,
                                  const QString &searchName, const QString &searchBtnName, const QString &comboName,
                                  const QString &comboText, QTableWidget **table, const QString &headerName,
                                  const QList<int> &widths, QLabel *pager)
{
    *page = new QLabel(this);
    (*page)->setFixedSize(760, 548);
    QLabel *top = storeTopLabel(*page, topName, topText);
    *bar = storeLayoutBar(*page);

    auto *search = new QLineEdit(*bar);
    search->setObjectName(searchName);
    // The right half of the bar is shared by all three pages: the combo button covers 383 to 516,
    // the field 522 to 678 and the search button 684 to 744. Page-specific filters have to end
    // before 383.
    search->setGeometry(522, 10, 156, 28);
    search->installEventFilter(this);
    QPushButton *searchButton = storeLayoutButton(*bar, searchBtnName, QRect(684, 11, 60, 24));
    searchButton->setToolTip(tr("search"));
    searchButton->setFlat(true);
    QPushButton *combo = storeLayoutButton(*bar, comboName, QRect(383, 10, 133, 28));
    combo->setText(comboText);

    *table = createListTable(*page, headerName, widths, true);
    auto *layout = new QVBoxLayout(*page);
    layout->setSpacing(0);
    layout->setContentsMargins(3, 0, 0, 0);
    layout->addWidget(top);
    layout->addWidget(*bar);
    layout->addWidget(*table);
    layout->addWidget(pager);

    // All three pages use the same two slots, and the connection passes no list key along.
    connect(searchButton, &QPushButton::clicked, this, &CloudStore::sltSearchResByKey);
    connect(combo, &QPushButton::clicked, this, &CloudStore::sltCreateComboForm);
    return top;
}

// Mind the names: m_allResTable holds the recommended list, while the list of all resources lives
// in m_allSourceTable. listView maps "commendRes" and "allRes" accordingly.
void CloudStore::createNetResWidget()
{
    createResPage(&m_commendResPage, QStringLiteral("m_allResTopLabel"), tr("  List of recommended resources"),
                  &m_commendResBar, QStringLiteral("searchLineEdit"), QStringLiteral("searchBtn"),
                  QStringLiteral("resComboBtn"), tr("Resource center"), &m_allResTable,
                  QStringLiteral("m_allResTableHeader"), {70, 345, 60, 60, 35, 82, 82}, resbottomLabel);
    m_commendResBar->installEventFilter(this);
    // The names must equal those passed to createResPage, or findChild returns null and the
    // installEventFilter call on resComboBtn below would use a null pointer.
    searchLineEdit = m_commendResBar->findChild<QLineEdit *>(QStringLiteral("searchLineEdit"));
    searchBtn = m_commendResBar->findChild<QPushButton *>(QStringLiteral("searchBtn"));
    resComboBtn = m_commendResBar->findChild<QPushButton *>(QStringLiteral("resComboBtn"));
    resComboBtn->installEventFilter(this);
    // The top label is 32 high, so this picture starts right under it and covers the filter bar
    // and the table: 47 + 425 = 472.
    m_netresMovieLabel = createWaitingLabel(m_commendResPage, QStringLiteral("m_netresMovieLabel"),
                                            QStringLiteral("m_smallNetresMovieLabel"), QSize(754, 472), QPoint(3, 32),
                                            180, &m_netresMovie);
    // Starts at 78, about where the bar ends (32 + 47 = 79), so the filters stay visible over an
    // empty list.
    m_netresResultLabel = createResultLabel(m_commendResPage, QSize(754, 425), QPoint(3, 78),
                                            QStringLiteral(":/images/noResult.png"), QSize(755, 427));
}

void CloudStore::createStowResWidget()
{
    // One column fewer than the other two resource tables: the 35 wide one is left out and the
    // second takes its width, 345 + 35 = 380, so the total remains 734.
    createResPage(&m_stowResPage, QStringLiteral("m_stowResTopLabel"), tr("  Collect resources list"), &m_stowResBar,
                  QStringLiteral("stowsearchLineEdit"), QStringLiteral("stowsearchBtn"),
                  QStringLiteral("storeComboBtn"), tr("resource center"), &m_stowResTable,
                  QStringLiteral("m_stowResTableHeader"), {70, 380, 60, 60, 82, 82}, stowresbottomLabel);
    stowsearchLineEdit = m_stowResBar->findChild<QLineEdit *>(QStringLiteral("stowsearchLineEdit"));
    stowsearchBtn = m_stowResBar->findChild<QPushButton *>(QStringLiteral("stowsearchBtn"));
    storeComboBtn = m_stowResBar->findChild<QPushButton *>(QStringLiteral("storeComboBtn"));
    storeComboBtn->installEventFilter(this);
    m_stowresMovieLabel = createWaitingLabel(m_stowResPage, QStringLiteral("m_stowresMovieLabel"),
                                             QStringLiteral("m_smallStowresMovieLabel"), QSize(754, 472),
                                             QPoint(3, 32), 180, &m_stowresMovie);
    m_stowresResultLabel = createResultLabel(m_stowResPage, QSize(754, 425), QPoint(3, 78),
                                             QStringLiteral(":/images/noResult.png"), QSize());
}

// Builds the page of all resources, the only resource page with period, grade and subject boxes.
// m_gradeItems and m_subjectItems are used as they stand; if the preset answers later,
// refillAllResFilters replaces the contents.
void CloudStore::createAllResWidget()
{
    createResPage(&m_allResPage, QStringLiteral("m_allSourceTopLabel"), tr("  List of all resources"), &m_allResBar,
                  QStringLiteral("allSearchLineEdit"), QStringLiteral("allSearchBtn"), QStringLiteral("allComboBtn"),
                  tr("resource center"), &m_allSourceTable, QStringLiteral("m_allSourceTableHeader"),
                  {70, 345, 60, 60, 35, 82, 82}, allbottomLabel);
    allSearchLineEdit = m_allResBar->findChild<QLineEdit *>(QStringLiteral("allSearchLineEdit"));
    allSearchBtn = m_allResBar->findChild<QPushButton *>(QStringLiteral("allSearchBtn"));
    allComboBtn = m_allResBar->findChild<QPushButton *>(QStringLiteral("allComboBtn"));

    const QStringList periods{tr("young children"), tr("primary school"), tr("middle school"), tr("high school")};
    // The three boxes fill the bar from 37 to 377 with gaps of 6, just short of the combo button
    // at 383.
    m_periodComboBox = storeFilterList(m_allResBar, QRect(37, 10, 102, 28), periods, this);
    const QStringList codes{QStringLiteral("HAI002"), QStringLiteral("HAI006"), QStringLiteral("HAI007"),
                            QStringLiteral("HAI008")};
    // Texts and codes run in parallel: "HAI007" is at index 2 and selects "middle school". indexOf
    // gives -1 for an unknown code, which qMax turns into row 0.
    m_periodComboBox->setCurrentIndex(qMax(0, codes.indexOf(m_periodCode)));
    m_gradeComboBox = storeFilterList(m_allResBar, QRect(145, 10, 113, 28), m_gradeItems, this);
    m_gradeComboBox->setCurrentIndex(0);
    m_subjectComboBox = storeFilterList(m_allResBar, QRect(264, 10, 113, 28), m_subjectItems, this);
    m_subjectComboBox->setCurrentIndex(0);

    m_allresMovieLabel = createWaitingLabel(m_allResPage, QStringLiteral("m_allresMovieLabel"),
                                            QStringLiteral("m_smallAllresMovieLabel"), QSize(754, 472), QPoint(3, 32),
                                            180, &m_allresMovie);
    m_allresResultLabel = createResultLabel(m_allResPage, QSize(754, 425), QPoint(3, 78),
                                            QStringLiteral(":/images/noResult.png"), QSize());

    // Connected after all three boxes are filled and set. Earlier, setting the period row could
    // run sltChangePeriod before the grade and subject boxes exist.
    connect(m_periodComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &CloudStore::sltChangePeriod);
    connect(m_gradeComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &CloudStore::sltChangeGrade);
    connect(m_subjectComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CloudStore::sltChangeSubject);
}
