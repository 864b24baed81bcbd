// The rows of the store's tables: resources, applications and updates.
#include "store/CloudStore.h"

#include "cloud/dataBaseConn.h"
#include "desktop/DeskTopWidget.h"
#include "desktop/InstallProcessManage.h"
#include "desktop/MenuButton.h"
#include "desktop/MyAppWin.h"
#include "desktop/MyResWin.h"
#include "desktop/PlayResBtnWin.h"
#include "desktop/manageInfoWin.h"
#include "download/DownloadManageWidget.h"
#include "main/ProgramGlobals.h"
#include "main/WebViewLibrary.h"
#include "store/StoreBtn.h"
#include "store/StorePaging.h"
#include "store/clearTable.h"
#include "store/elideToWidth.h"
#include "store/formatFileSize.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Listed among the installations the download engine has started.
bool cloudStoreIsInstalling(const QString &appId)
{
    // Without an install manager no application counts as being installed.
    if (!GlobalInstallProcessManage)
        return false;
    // qAsConst makes the loop use const iterators, so that a shared Qt container is not copied
    // just for reading.
    for (const APPLICATION &listed : qAsConst(GlobalInstallProcessManage->installingApps)) {
        if (listed.application_id == appId)
            return true;
    }
    return false;
}


QString storeRowTitle(const QString &name)
{
    // The name is shortened before the markup goes around it, so the limit of 25 does not count
    // the tags and cannot cut one in half.
    return QStringLiteral("<b><font color=\"#004e98\">") + elideToWidth(name, 25) + QStringLiteral("</font></b>");
}

// The id a resource is known by in the lists: a video's "v_id".
QString storeRowItemId(const RESOURCES_INFO &res)
{
    // The flag is text, not a number: only exactly "1" selects "v_id".
    return res.isVideo == QLatin1String("1") ? res.v_id : res.id;
}

}

// Row widgets are made in the table's viewport, where they end: moving one there later
// would restyle it and everything in it once more.
QLabel *CloudStore::thumbnailCell(QTableWidget *table, const QString &url, bool zoom)
{
    auto *cell = new QLabel(table->viewport());
    cell->setFixedSize(70, 70);
    auto *layout = new QVBoxLayout(cell);
    // Margins of 11 on both sides leave 48 of the 70 pixels, just the size createNextThumbnail
    // gives the web view.
    layout->setContentsMargins(11, 11, 11, 11);
    // A web view costs more than the rest of its row: the rows come first, their
    // thumbnails one by one afterwards, so a page shows at once and the window answers.
    m_pendingThumbnails.append({cell, url, zoom});
    // With an interval of 0 the timer fires whenever the event loop gets round to it, after the
    // rows have been added. One that is already running serves the new entry too.
    if (!m_thumbnailTimer->isActive())
        m_thumbnailTimer->start(0);
    return cell;
}

// Makes at most one web view per call and leaves the rest of the queue to later calls, so the
// event loop gets a turn between two views. Entries without a cell cost no turn: the loop passes
// over them until it finds a live one or the queue is empty.
void CloudStore::createNextThumbnail()
{
    while (!m_pendingThumbnails.isEmpty()) {
        const PendingThumbnail next = m_pendingThumbnails.takeFirst();
        if (!next.cell)
            continue;   // its page was cleared meanwhile
        QWidget *view = WebViewLibrary::create(next.cell, WebEntryNoScrollBars);
        view->setObjectName(QStringLiteral("webView"));
        view->setFixedSize(48, 48);
        // Disabled and without focus, the view only shows the picture and takes no input from the
        // row.
        view->setEnabled(false);
        view->setFocusPolicy(Qt::NoFocus);
        // The view is held as a plain QWidget, so the zoom is set by property name. On a widget
        // without such a property Qt would merely store the value.
        if (next.zoom)
            view->setProperty("zoomFactor", 1.0);
        WebViewLibrary::load(view, QUrl(next.url));
        next.cell->layout()->addWidget(view);
        break;
    }
    // Also reached when only dead entries were left. A timer with interval 0 that was not stopped
    // would keep firing for nothing.
    if (m_pendingThumbnails.isEmpty())
        m_thumbnailTimer->stop();
}

// The table deletes its old rows later; their thumbnails still waiting are dropped now,
// so that no web view is made for a row about to go.
void CloudStore::clearRows(QTableWidget *table)
{
    // thumbnailCell makes its cells as children of the viewport, so the parent tells which table a
    // waiting thumbnail belongs to. Those of other tables stay in the queue. The row counters are
    // not reset here, yet the next row goes in at the counter's value, and insertRow ignores an
    // index beyond the row count.
    QWidget *viewport = table->viewport();
    m_pendingThumbnails.erase(std::remove_if(m_pendingThumbnails.begin(), m_pendingThumbnails.end(),
                                             [viewport](const PendingThumbnail &pending) {
                                                 return !pending.cell || pending.cell->parentWidget() == viewport;
                                             }),
                              m_pendingThumbnails.end());
    clearTable(table);
}

void CloudStore::addResourceRow(const QString &key, const RESOURCES_INFO &res)
{
    // The key picks table, counter and kind together: "storeRes" gives kind 3, "allRes" kind 4,
    // and any other key kind 2. Mind the table names: "allRes" fills m_allSourceTable, while
    // m_allResTable belongs to the default case.
    const bool collected = key == QLatin1String("storeRes");
    QTableWidget *table = collected ? m_stowResTable : key == QLatin1String("allRes") ? m_allSourceTable
                                                                                       : m_allResTable;
    // A reference, so that the increment at the end reaches the member of the chosen list.
    int &counter = collected ? m_stowResRow : key == QLatin1String("allRes") ? m_allResRow : m_netResRow;
    const int kind = collected ? 3 : key == QLatin1String("allRes") ? 4 : 2;
    const int row = counter;
    table->insertRow(row);

    // A stored resource is known by its "id", also when the list shows its "v_id".
    const QStringList stored =
        m_desktop && m_desktop->resWin() ? m_desktop->resWin()->storedResourceIds() : QStringList();
    const bool isStored = stored.contains(res.id);
    // For a video with id "7" and v_id "42" the row carries "42", while the stored check above
    // looks for "7".
    const QString itemId = storeRowItemId(res);

    table->setCellWidget(row, 0, thumbnailCell(table, res.thumbnail, true));
    const QString title = storeRowTitle(res.main_title);
    const QString content =
        QStringLiteral("<font color=\"#000000\">") + elideToWidth(res.property, 25) + QStringLiteral("</font>");
    table->setCellWidget(row, 1, new manageInfoWin(row, itemId, res.type, m_kind, title, content, QString(), this));
    // A size that is empty or not a decimal number counts as 0 bytes, so the cell still gets a
    // text.
    bool sizeOk = false;
    const qint64 bytes = res.main_size.toLongLong(&sizeOk, 10);
    table->setItem(row, 2, new QTableWidgetItem(formatFileSize(sizeOk ? bytes : qint64(0))));
    table->setCellWidget(row, 3, new manageInfoWin(row, itemId, res.type, title, this));
    // The collected list has no such button, which moves its later columns one to the left.
    if (!collected)
        table->setCellWidget(row, 4, new StoreBtn(this, res, m_userId, table->viewport()));

    // Play and download are columns 4 and 5 in the collected list, 5 and 6 in the others.
    const int playColumn = collected ? 4 : 5;
    const int downloadColumn = playColumn + 1;
    // This translated text is compared with LabType, so a translation must match the text the
    // resources carry, or the comparison below fails.
    const QString simulation = tr("The simulation");
    const StorePaging::ResourceColumns widths =
        StorePaging::resourceColumns(res.LabType, collected, simulation, tr("The virtual"));
    // Without a play card the cell stays empty, but the column still gets its width below.
    if (widths.playCard)
        table->setCellWidget(row, playColumn, new PlayResBtnWin(row, m_userId, res, QString(), QString(), this));
    if (widths.downloadControl) {
        auto *control = new DownloadManageWidget(row, kind, QString(), QString(), m_userId, this, table->viewport());
        control->setObjectName(QStringLiteral("btnWidget"));
        control->setFixedSize(82, 70);
        control->setResourceTile(res);
        // This comes after setResourceTile, so for a stored resource the text and image set here
        // are the last word.
        if (isStored) {
            control->mainButton()->setText(tr("Open the resource"));
            control->mainButton()->setStyleSheet(res.LabType == simulation
                                                     ? QStringLiteral("border-image:url(:/images/openAppBtn.png)")
                                                     : QStringLiteral("border-image:url(:/images/openBtnright.png)"));
        }
        table->setCellWidget(row, downloadColumn, control);
    }
    // A width holds for the whole column, so the row added last decides it for all rows.
    table->setColumnWidth(1, widths.title);
    table->setColumnWidth(playColumn, widths.play);
    table->setColumnWidth(downloadColumn, widths.download);

    table->setRowHeight(row, 70);
    // The last column keeps the id as plain text, whatever the number of columns.
    table->setItem(row, table->columnCount() - 1, new QTableWidgetItem(itemId));
    ++counter;
}

void CloudStore::addRecommendResRow(RESOURCES_INFO res)
{
    // addResourceRow does not test for this key: it takes the default branch, with m_allResTable,
    // m_netResRow and kind 2.
    addResourceRow(QStringLiteral("commendRes"), res);
}

void CloudStore::addAllResRow(RESOURCES_INFO res)
{
    addResourceRow(QStringLiteral("allRes"), res);
}

void CloudStore::addCollectResRow(RESOURCES_INFO res)
{
    addResourceRow(QStringLiteral("storeRes"), res);
}

void CloudStore::addAppRow(const QString &key, const APPLICATION &app)
{
    // Leaving before insertRow keeps counter and table in step: the skipped application uses up no
    // row number.
    if (app.application_id == ClientAppId)
        return;
    const bool subject = key == QLatin1String("subjectApp");
    QTableWidget *table = subject ? m_subjectAppTable : m_usualAppTable;
    int &counter = subject ? m_subjectRow : m_usualRow;
    const int row = counter;
    table->insertRow(row);

    bool installed = false;
    // An id without a tile yields a null pointer from the map, which counts as not installed, as
    // does a missing desktop or application window.
    if (m_desktop && m_desktop->appWin()) {
        const MenuButton *tile = m_desktop->appWin()->appEntryMap().value(app.application_id);
        installed = tile && tile->isInstalled();
    }

    // The two parts are joined as they are, so a slash between them has to be in one of them.
    table->setCellWidget(row, 0, thumbnailCell(table, app.application_picUrl + app.application_pic1, true));
    const QString title = storeRowTitle(app.application_name);
    QString tag;
    // Only subject rows carry a tag. An empty stage with the subject "Maths" gives "[all the study
    // period][Maths]" before translation.
    if (subject) {
        const QString stage = app.application_stage.isEmpty() ? tr("all the study period") : app.application_stage;
        const QString subjectName = app.subject.isEmpty() ? tr("all the subjects") : app.subject;
        tag = QStringLiteral("<font color=\"#000000\">[") + stage + QStringLiteral("][") + subjectName
            + QStringLiteral("]</font>");
    }
    // The full name goes in here, unlike in the title, where it may be shortened.
    const QString information = QStringLiteral("<b><font color=\"#000000\">") + app.application_name
        + QStringLiteral("：</font></b><br/><br/>") + app.application_info;
    table->setCellWidget(row, 1,
                         new manageInfoWin(row, app.application_id, key, m_kind, title, tag, information, this));
    // The size is shown as it came, whereas resource rows convert theirs from a byte count.
    table->setItem(row, 2, new QTableWidgetItem(app.size));
    table->setCellWidget(row, 3, new manageInfoWin(row, app.application_id, key, title, this));

    // Kind 0 stands for both application lists; update rows pass 1 and resource rows 2 to 4.
    auto *control = new DownloadManageWidget(row, 0, QString(), QString(), m_userId, this, table->viewport());
    control->setObjectName(QStringLiteral("btnWidget"));
    control->setAppTile(app);
    // Installed wins over installing. If neither holds, the button stays as setAppTile left it.
    if (installed) {
        control->mainButton()->setText(tr("Open the application"));
        control->mainButton()->setStyleSheet(QStringLiteral("border-image:url(:/images/openAppBtn.png)"));
    } else if (cloudStoreIsInstalling(app.application_id)) {
        control->mainButton()->setText(tr("The installation program"));
    }
    table->setCellWidget(row, 4, control);

    table->setRowHeight(row, 70);
    table->setItem(row, 5, new QTableWidgetItem(app.application_id));
    ++counter;
}

void CloudStore::addUsualAppRow(APPLICATION app)
{
    addAppRow(QStringLiteral("usualApp"), app);
}

void CloudStore::addSubjectAppRow(APPLICATION app)
{
    addAppRow(QStringLiteral("subjectApp"), app);
}

// Unlike addAppRow, this does not skip ClientAppId, so an update with that id gets a row as well.
void CloudStore::addUpdateAppRow(dataBaseConn *conn, APPLICATION app)
{
    const int row = m_updateRow;
    m_updateAppTable->insertRow(row);
    m_updateAppTable->setCellWidget(
        row, 0, thumbnailCell(m_updateAppTable, app.application_picUrl + app.application_pic1, false));

    const QString details = QStringLiteral("<b><font color=\"#000000\">") + app.application_name
        + QStringLiteral("</font></b><br/><br/><b><font color=\"#000000\">") + tr("Upgrade details:")
        + QStringLiteral("</font></b><br/>") + app.application_info;
    m_updateAppTable->setCellWidget(row, 1,
                                    new manageInfoWin(row, app.application_id, QStringLiteral("updateApp"), m_kind,
                                                      storeRowTitle(app.application_name), QString(), details, this));

    // The window is only the first parent: setCellWidget hands the text box over to the table.
    auto *version = new QTextEdit(this);
    version->setObjectName(QStringLiteral("VersionText"));
    version->setReadOnly(true);
    version->setFocusPolicy(Qt::NoFocus);
    // Without a connection the cell shows just the latest version.
    const QString current = conn ? conn->appVersionHtml(app.application_id) : QString();
    version->setHtml(current + QStringLiteral("<b><font color=\"#004e98\">") + tr("The latest version:")
                     + QStringLiteral("</font></b>") + app.application_number + QStringLiteral("<br/>"));
    m_updateAppTable->setCellWidget(row, 2, version);
    // Three files give "3Update file" before translation.
    m_updateAppTable->setItem(row, 3, new QTableWidgetItem(tr("%1Update file").arg(app.files.size())));

    auto *control =
        new DownloadManageWidget(row, 1, QString(), QString(), m_userId, this, m_updateAppTable->viewport());
    control->setObjectName(QStringLiteral("btnWidget"));
    control->setAppTile(app);
    m_updateAppTable->setCellWidget(row, 4, control);

    m_updateAppTable->setRowHeight(row, 70);
    m_updateAppTable->setItem(row, 5, new QTableWidgetItem(app.application_id));
    // Counted last, as every step above uses the row number from before.
    ++m_updateRow;
}
