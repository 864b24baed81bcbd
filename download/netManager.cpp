/*
 * Keeps three tables in step with the download engine and the upload queue, showing one page at a
 * time. Signals append rows at the bottom, and each row carries its id or file name in a hidden
 * last column, by which the finish slots find and remove it. Upload rows that arrive while the
 * window is hidden get only their text cells; their progress and button state gathers in
 * m_hiddenUploadCells until showEvent turns it into widgets. A page's empty picture follows its
 * table's row count, so code that removes rows must refresh the pictures afterwards.
 */
#include "download/netManager.h"

#include "download/DownloadManage.h"
#include "download/QNumButton.h"
#include "download/commProgress.h"
#include "download/myButton.h"
#include "download/netManagerTitleBar.h"
#include "download/updateAppPage.h"
#include "main/ProgramGlobals.h"
#include "recording/UploadManage.h"
#include "recording/UploadOwner.h"
#include "store/elideToWidth.h"

#include <QButtonGroup>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const int RowHeight = 50;
const QColor SizeColour(49, 106, 197);

// The file name serves as the key of an upload row: "/home/a/b.flv" gives "b.flv". Without a slash
// lastIndexOf returns -1, the start becomes 0 and the whole text is the key.
QString netManagerKeyOf(const QString &localPath)
{
    return localPath.mid(localPath.lastIndexOf(QLatin1Char('/')) + 1);
}

QString netManagerHundredths(double value)
{
    // As the size texts always were: a float, cut to hundredths.
    const float quotient = float(value);
    // Cuts instead of rounding: 1023.999 becomes 102399 and then "1023.99". The 'g' format drops
    // trailing zeros, so 1.5 stays "1.5".
    return QString::number(double(int(quotient * 100)) / 100, 'g', 6);
}

}

netManager::netManager(QObject *owner, QWidget *parent)
    : QLabel(parent, Qt::Window | Qt::FramelessWindowHint)
    , m_owner(owner)
{
    setWindowTitle(tr("Background management"));
    setFixedSize(678, 450);
    setAttribute(Qt::WA_TranslucentBackground);
    // Closing this window must not count as closing the application's last one, which would end
    // the program.
    setAttribute(Qt::WA_QuitOnClose, false);
    setAttribute(Qt::WA_AlwaysShowToolTips);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(15, 5, 15, 10);
    layout->setSpacing(0);
    m_titleBar = new netManagerTitleBar(this);
    layout->addWidget(m_titleBar);
    layout->addSpacing(13);

    auto *strip = new QLabel(this);
    strip->setFixedHeight(40);
    m_group = new QButtonGroup(this);
    // The order matters: the group numbers its buttons as they are added, and sltChangeType picks
    // the page from that number. Pointers to the members let one loop create and store all three.
    const QList<QPair<QPushButton **, const char *>> buttons = {
        {&m_downLoadButton, "m_downLoadButton"}, {&m_updateButton, "m_updateButton"}, {&m_uploadButton, "m_uploadButton"}};
    const int xs[] = {18, 108, 200};
    for (int i = 0; i < buttons.size(); ++i) {
        auto *button = new QPushButton(strip);
        button->setObjectName(QLatin1String(buttons.at(i).second));
        button->setCheckable(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setDefault(false);
        button->setAutoDefault(false);
        button->setCursor(Qt::PointingHandCursor);
        button->setGeometry(xs[i], 13, 79, 27);
        m_group->addButton(button);   // numbered -2, -3, -4
        *buttons.at(i).first = button;
    }
    layout->addWidget(strip);

    // The three pages lie on top of each other in this label without a layout, so showOnly has to
    // hide two of them.
    auto *area = new QLabel(this);
    area->setFixedSize(648, 345);
    // The last width belongs to the hidden key column, which makeTable takes to be the last one. A
    // new column therefore goes before it, and the column numbers used in the slots must move
    // along.
    m_downloadLabel = makePage(area, QStringLiteral("m_downloadLabel"), QStringLiteral(":/images/noDownload.png"),
                               &m_downloadWidget, &m_noDownload, QStringLiteral("m_downloadWidget"),
                               {62, 294, 100, 118, 60, 0});
    m_updateLabel = makePage(area, QStringLiteral("m_updateLabel"), QStringLiteral(":/images/noUpdate.png"),
                             &m_updateWidget, &m_noUpdate, QStringLiteral("m_updateWidget"), {200, 320, 128, 0});
    m_uploadLabel = makePage(area, QStringLiteral("m_uploadLabel"), QStringLiteral(":/images/noUpload.png"),
                             &m_uploadWidget, &m_noUpload, QStringLiteral("m_uploadWidget"), {200, 190, 120, 120, 0});
    layout->addWidget(area);
    layout->addStretch();

    m_downLoadButton->setChecked(true);
    // Checking a button from code does not emit buttonClicked, so the first page has to be shown
    // by hand.
    showOnly(DownloadPage);

    connect(m_group, qOverload<int>(&QButtonGroup::buttonClicked), this, &netManager::sltChangeType);
    if (owner) {
        // The panel tells of logouts once its logout is built; until then nothing does.
        if (owner->metaObject()->indexOfSignal("sigCheckLogOut()") >= 0)
            connect(owner, SIGNAL(sigCheckLogOut()), this, SLOT(sltCheckOutClear()));
        // The owner is known only as a QObject, so the signal is looked up by its text at run
        // time. The text must be in Qt's normalized form, without spaces or parameter names, or
        // indexOfSignal returns -1 and no connection is made.
        if (owner->metaObject()->indexOfSignal("sigShowNetmanage(int)") >= 0)
            connect(owner, SIGNAL(sigShowNetmanage(int)), this, SLOT(sltNetManagerInterface(int)));
    }
    connectEngine();
}

// Runs once, from the constructor, so both managers have to exist before the window does. One that
// is still null then is passed over, and its signals never reach these tables.
void netManager::connectEngine()
{
    if (DownloadManage *engine = GlobalDownloadManage) {
        connect(engine, &DownloadManage::sigDownloadInfo, this, &netManager::sltDownloadWidget);
        connect(engine, &DownloadManage::sigEmitSetDownProgressBar, this, &netManager::sltEmitSetDownProgressBar);
        connect(engine, &DownloadManage::sigUpdateInfo, this, &netManager::sltUpdateWidget);
        connect(engine, &DownloadManage::sigDownloadFinished, this, &netManager::sltDownloadFinished);
        // A stopped transfer leaves the table just as a finished one does, so both signals share a
        // slot; the updates below work the same way.
        connect(engine, &DownloadManage::sigDownload_Stop, this, &netManager::sltDownloadFinished);
        connect(engine, &DownloadManage::sigUpdateFinished, this, &netManager::sltUpdateFinished);
        connect(engine, &DownloadManage::sigUpdateStop, this, &netManager::sltUpdateFinished);
    }
    if (UploadManage *uploads = GlobalUploadManage) {
        connect(uploads, &UploadManage::sigUploadInform, this, &netManager::sltUploadWidget);
        // Qt refuses a second identical connection, so one finished upload cannot run the slot
        // twice.
        connect(uploads, &UploadManage::sigUploadFinished, this, &netManager::sltUploadFinished, Qt::UniqueConnection);
        // What the row's widgets would have been told while they did not exist yet.
        connect(uploads, &UploadManage::sigUpdateFloat, this, [this](const QString &file, float percent) {
            // This signal carries the whole path, while the two below already carry the key. Rows
            // that have their widgets are no longer in the hash, so for them these three handlers
            // do nothing.
            auto cells = m_hiddenUploadCells.find(netManagerKeyOf(file));
            if (cells != m_hiddenUploadCells.end())
                cells->percent = percent;
        });
        connect(uploads, &UploadManage::setUploadBtn, this, [this](const QString &key) {
            auto cells = m_hiddenUploadCells.find(key);
            if (cells != m_hiddenUploadCells.end())
                cells->resumable = true;
        });
        connect(uploads, &UploadManage::sigSetUploadBtnEna, this, [this](const QString &key) {
            auto cells = m_hiddenUploadCells.find(key);
            if (cells != m_hiddenUploadCells.end())
                cells->enabled = true;
        });
    }
}

// Hands the table and the empty label back through the pointers and returns the page that holds
// both. Only the picture's path is noted here; placePictures loads it later.
QLabel *netManager::makePage(QWidget *area, const QString &name, const QString &picture, QTableWidget **table,
                             QLabel **empty, const QString &tableName, const QList<int> &widths)
{
    auto *page = new QLabel(area);
    page->setObjectName(name);
    page->setFixedSize(648, 347);
    *empty = new QLabel(page);
    (*empty)->setFixedSize(648, 347);
    m_emptyPictures.insert(*empty, picture);
    *table = makeTable(page, tableName, widths);
    return page;
}

QTableWidget *netManager::makeTable(QLabel *page, const QString &name, const QList<int> &widths)
{
    auto *table = new QTableWidget(0, widths.size(), page);
    table->setObjectName(name);
    table->horizontalHeader()->setObjectName(name + QStringLiteral("Head"));
    table->setFixedSize(648, 340);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setFocusPolicy(Qt::NoFocus);
    table->setShowGrid(false);
    table->setAlternatingRowColors(true);
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    // Stretching goes to the last visible column, as the key column is hidden below. For downloads
    // the widths add up to 62 + 294 + 100 + 118 + 60 = 634, and the cancel column takes up the
    // rest of the table's width.
    table->horizontalHeader()->setStretchLastSection(true);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(RowHeight);
    for (int i = 0; i < widths.size(); ++i)
        table->setColumnWidth(i, widths.at(i));
    // Hidden cells keep their items, so removeRow can still read the key from them.
    table->setColumnHidden(widths.size() - 1, true);
    return table;
}

// A page number other than DownloadPage or UpdatePage yields the upload page's label, here and in
// the two methods below. Callers with an unchecked number must test it first, as
// sltNetManagerInterface does.
QLabel *netManager::emptyPicture(int page) const
{
    return page == DownloadPage ? m_noDownload : page == UpdatePage ? m_noUpdate : m_noUpload;
}

QLabel *netManager::pageLabel(int page) const
{
    return page == DownloadPage ? m_downloadLabel : page == UpdatePage ? m_updateLabel : m_uploadLabel;
}

QPushButton *netManager::pageButton(int page) const
{
    return page == DownloadPage ? m_downLoadButton : page == UpdatePage ? m_updateButton : m_uploadButton;
}

void netManager::showOnly(int page)
{
    for (int p : {DownloadPage, UpdatePage, UploadPage})
        pageLabel(p)->setVisible(p == page);
    refreshEmptyPictures();
}

// A picture is marked visible exactly while its table has no rows. Doing this for all three is
// harmless, since a child of a hidden page appears only together with that page.
void netManager::refreshEmptyPictures()
{
    m_noDownload->setVisible(m_downloadWidget->rowCount() == 0);
    m_noUpdate->setVisible(m_updateWidget->rowCount() == 0);
    m_noUpload->setVisible(m_uploadWidget->rowCount() == 0);
}

// QButtonGroup gives automatic ids from -2 downwards, so these follow the order in which the
// constructor added the buttons. A click does not change m_page.
void netManager::sltChangeType(int button)
{
    switch (button) {
    case -2: showOnly(DownloadPage); break;
    case -3: showOnly(UpdatePage); break;
    case -4: showOnly(UploadPage); break;
    default: break;
    }
}

void netManager::sltNetManagerInterface(int type)
{
    m_page = type;
    // Showing a hidden window runs showEvent, so waiting upload rows get their widgets before the
    // page is chosen.
    if (isHidden())
        show();
    raise();
    // An unknown type still brings the window up and is kept in m_page, but the page and the
    // checked button stay as they were.
    if (type != UploadPage && type != DownloadPage && type != UpdatePage)
        return;
    pageButton(type)->setChecked(true);
    showOnly(type);
}

// Resource sizes turn from bytes into text: "1000" gives "1000B", "1536" gives 1536 / 1024 =
// "1.5KB", and "1048576" gives "1MB". An application's size is returned untouched, and so is an
// empty one, because it does not parse as a number.
QString netManager::downloadSizeText(const QString &kind, const QString &size)
{
    if (kind == QLatin1String("APPLICATION"))
        return size;
    bool number = false;
    const qlonglong bytes = size.toLongLong(&number);
    // A ready-made size text ("130MB") is shown as it is.
    if (!number)
        return size;
    if (bytes < 1024)
        return size + QStringLiteral("B");
    if (bytes < 1048576)
        return netManagerHundredths(double(bytes) / 1024) + QStringLiteral("KB");
    return netManagerHundredths(double(bytes) / 1048576) + QStringLiteral("MB");
}

// Appends a row only while the engine still lists the id as downloading or waiting; otherwise the
// table is left alone. The check also ensures that the engine exists for the cancel button's
// connection below.
void netManager::sltDownloadWidget(QString kind, QString id, QString name, QString size)
{
    if (!GlobalDownloadManage || (!GlobalDownloadManage->isDownloading(id) && !GlobalDownloadManage->isWaiting(id)))
        return;
    // A row is certain to follow, so the picture can go without counting rows.
    m_noDownload->hide();
    const int row = m_downloadWidget->rowCount();
    m_downloadWidget->insertRow(row);
    auto *kindItem = new QTableWidgetItem(kind == QLatin1String("APPLICATION") ? tr("[application]") : tr("[resource]"));
    kindItem->setTextAlignment(Qt::AlignCenter);
    m_downloadWidget->setItem(row, 0, kindItem);
    const QString shortName = elideToWidth(name, 27);
    auto *nameItem = new QTableWidgetItem(shortName);
    nameItem->setToolTip(shortName);
    m_downloadWidget->setItem(row, 1, nameItem);
    auto *sizeItem = new QTableWidgetItem(tr("size:") + downloadSizeText(kind, size));
    sizeItem->setForeground(SizeColour);
    m_downloadWidget->setItem(row, 2, sizeItem);
    auto *progress = new commProgress(id, QStringLiteral("DOWNLOAD"), QString());
    // Bars listen to the window's signal, which sltEmitSetDownProgressBar relays from the engine.
    // It goes to every download row's bar, with the id telling which transfer is meant.
    connect(this, &netManager::sigSetDownProgressBar, progress, &commProgress::sltSetDownProgressBar);
    m_downloadWidget->setCellWidget(row, 3, progress);
    // A cell widget is stretched over its whole cell, so the button sits inside a holder to keep
    // its own size. In a row of 50, a button 23 high starts at (50 - 23) / 2, cut to 13.
    auto *holder = new QLabel;
    auto *cancel = new QNumButton(tr("cancel"), holder);
    cancel->setObjectName(QStringLiteral("m_cancelBtn"));
    cancel->setGeometry(0, 13, 57, 23);
    cancel->setFocusPolicy(Qt::NoFocus);
    cancel->setCursor(Qt::PointingHandCursor);
    cancel->setKey(id);
    // The click goes straight to the engine and leaves the row in place; the row is removed when
    // sltDownloadFinished is called for this id.
    connect(cancel, &QNumButton::KeyValue, GlobalDownloadManage, &DownloadManage::sltStopCurDownload);
    m_downloadWidget->setCellWidget(row, 4, holder);
    m_downloadWidget->setRowHeight(row, RowHeight);
    // sltDownloadFinished looks for the id in this column, so a row without it could not be found
    // again.
    m_downloadWidget->setItem(row, 5, new QTableWidgetItem(id));
}

// Unlike a download row, an update row is added without asking the engine about its id. The name
// shown is shortened, while the progress cell gets the full one.
void netManager::sltUpdateWidget(QString id, QString name, int files)
{
    m_noUpdate->hide();
    const int row = m_updateWidget->rowCount();
    m_updateWidget->insertRow(row);
    const QString shown = QStringLiteral("    ") + elideToWidth(name, 15);
    auto *nameItem = new QTableWidgetItem(shown);
    nameItem->setToolTip(shown);
    m_updateWidget->setItem(row, 0, nameItem);
    m_updateWidget->setCellWidget(row, 1, new updateAppPage(id, files));
    m_updateWidget->setCellWidget(row, 2, new commProgress(id, QStringLiteral("UPDATE"), name));
    m_updateWidget->setRowHeight(row, RowHeight);
    m_updateWidget->setItem(row, 3, new QTableWidgetItem(id));
}

// The text cells and the key are set at once, so the row counts and can be removed even while the
// window is hidden. The progress and button cells wait in that case.
void netManager::sltUploadWidget(QString classId, QString localPath, QString size)
{
    const QString key = netManagerKeyOf(localPath);
    m_noUpload->hide();
    const int row = m_uploadWidget->rowCount();
    m_uploadWidget->insertRow(row);
    m_uploadWidget->setItem(row, 0, new QTableWidgetItem(QStringLiteral("    ") + elideToWidth(key, 15)));
    auto *sizeItem = new QTableWidgetItem(tr("size:") + size);
    sizeItem->setForeground(SizeColour);
    m_uploadWidget->setItem(row, 1, sizeItem);
    m_uploadWidget->setRowHeight(row, RowHeight);
    m_uploadWidget->setItem(row, 4, new QTableWidgetItem(key));
    if (isVisible()) {
        makeUploadCells(row, classId, key, localPath);
        return;
    }
    HiddenUploadCells cells;
    cells.classId = classId;
    cells.localPath = localPath;
    // The key is the file name alone, and inserting it again replaces the state kept under it.
    m_hiddenUploadCells.insert(key, cells);
}

void netManager::makeUploadCells(int row, const QString &classId, const QString &key, const QString &localPath)
{
    m_uploadWidget->setCellWidget(row, 2, new commProgress(classId, QStringLiteral("UPLOAD"), key));
    // The cast checks at run time whether the owner is also an UploadOwner; if it is not, or is
    // null, the buttons receive a null owner.
    m_uploadWidget->setCellWidget(row, 3, new myButton(dynamic_cast<UploadOwner *>(m_owner), key, localPath));
}

// Walks the upload rows and gives widgets to those with kept state, then replays that state in the
// order progress, button, enabling. The walk ends early once the hash is empty, so later shows
// cost little.
void netManager::makeHiddenUploadCells()
{
    for (int row = 0; row < m_uploadWidget->rowCount() && !m_hiddenUploadCells.isEmpty(); ++row) {
        const QTableWidgetItem *item = m_uploadWidget->item(row, 4);
        if (!item || !m_hiddenUploadCells.contains(item->text()))
            continue;
        const QString key = item->text();
        // Taking the entry out marks the row as done, and the handlers in connectEngine stop
        // recording for it.
        const HiddenUploadCells cells = m_hiddenUploadCells.take(key);
        makeUploadCells(row, cells.classId, key, cells.localPath);
        // The starting value -1 means that no progress has arrived, so a reported 0 is still
        // passed on. The static casts rely on makeUploadCells having just put exactly these types
        // into columns 2 and 3.
        if (cells.percent >= 0)
            static_cast<commProgress *>(m_uploadWidget->cellWidget(row, 2))->sltSetProgressBar(cells.percent);
        auto *buttons = static_cast<myButton *>(m_uploadWidget->cellWidget(row, 3));
        if (cells.resumable)
            buttons->sltSetUploadBtn(key);
        if (cells.enabled)
            buttons->sltSetUploadBtnEna(key);
    }
    // Entries whose key matched no row are dropped here, so they cannot attach to a later one.
    m_hiddenUploadCells.clear();
}

void netManager::placePictures()
{
    // Later shows find the flag set and do not load the pictures again.
    if (m_picturesPlaced)
        return;
    m_picturesPlaced = true;
    setPixmap(QPixmap(QStringLiteral(":/images/BMbackground.png")).scaled(678, 450, Qt::IgnoreAspectRatio,
                                                                        Qt::FastTransformation));
    for (auto it = m_emptyPictures.cbegin(); it != m_emptyPictures.cend(); ++it)
        it.key()->setPixmap(QPixmap(it.value()));
}

// Both steps come before the base handler, so the window appears already filled. Qt also sends
// show events when a minimized window returns, and then neither step has work left.
void netManager::showEvent(QShowEvent *event)
{
    placePictures();
    makeHiddenUploadCells();
    QLabel::showEvent(event);
}

// Removes the first row whose key column equals the key and returns at once, so the shifted row
// numbers do no harm. The table deletes the row's items and cell widgets with it. Returns false
// when no row matches, with pictures untouched.
bool netManager::removeRow(QTableWidget *table, int keyColumn, const QString &key)
{
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem *item = table->item(row, keyColumn);
        if (item && item->text() == key) {
            table->removeRow(row);
            refreshEmptyPictures();
            return true;
        }
    }
    return false;
}

void netManager::sltDownloadFinished(QString id)
{
    // The engine is told to unlist the id only if a row really was removed, so a repeated signal
    // changes nothing.
    if (removeRow(m_downloadWidget, 5, id) && GlobalDownloadManage)
        GlobalDownloadManage->unlistDownload(id);
}

void netManager::sltUpdateFinished(QString id)
{
    removeRow(m_updateWidget, 3, id);
}

void netManager::sltUploadFinished(QString localPath)
{
    // The kept state goes along with the row; otherwise a later row for the same file name could
    // pick up old progress at the next show.
    m_hiddenUploadCells.remove(netManagerKeyOf(localPath));
    removeRow(m_uploadWidget, 4, netManagerKeyOf(localPath));
}

// Empties the window when the owner reports a logout. Setting the row count to 0 also deletes the
// cell widgets, and the kept upload state and the engine's list are cleared with them so that all
// three agree.
void netManager::sltCheckOutClear()
{
    for (QTableWidget *table : {m_downloadWidget, m_updateWidget, m_uploadWidget})
        table->setRowCount(0);
    m_hiddenUploadCells.clear();
    if (GlobalDownloadManage)
        GlobalDownloadManage->clearListedDownloads();
    refreshEmptyPictures();
}

void netManager::sltEmitSetDownProgressBar(QString id)
{
    emit sigSetDownProgressBar(id);
}

// The window has no system frame to drag it by, so it moves itself. The mouse and window positions
// at the press are kept in screen coordinates as the start of the drag.
void netManager::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_dragging = true;
    m_pressPos = event->globalPos();
    m_windowPos = pos();
}

void netManager::mouseMoveEvent(QMouseEvent *event)
{
    // The position is worked out from the press and not from the last move, so errors do not add
    // up: window at (400, 200), pressed at (500, 300), mouse now at (520, 310) gives (420, 210).
    // Testing the held button as well stops the drag if its release was never delivered here.
    if (m_dragging && (event->buttons() & Qt::LeftButton))
        move(m_windowPos + event->globalPos() - m_pressPos);
}

void netManager::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
}
