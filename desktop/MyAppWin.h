#ifndef MYAPPWIN_H
#define MYAPPWIN_H

#include "cloud/APPLICATION.h"

#include <QLabel>
#include <QList>
#include <QMap>
#include <QPoint>
#include <QRect>
#include <QStringList>

class DeskTopWidget;
class MenuButton;
class QPushButton;
class QSpinBox;

// The application desktop on the panel's third tab: the user's application tiles, one
// row of MNG_APPS_LIST each, in pages of 3 by 6 cells, the add tile after the last one,
// and the tool bar for adding, synchronising, deleting and paging.
class MyAppWin : public QLabel
{
    Q_OBJECT
public:
    explicit MyAppWin(DeskTopWidget *owner);

    // Which rows loadAppRows reads: those of page 1, shown; or those of the other pages,
    // hidden, followed by the add tile.
    enum RowMode { FirstPageRows = 1, OtherPageRows = 2 };

    void reloadAppPage(bool load);
    void loadAppRows(int mode, const QString &condition);
    void appendAddTile();
    void leaveDeleteMode();
    // Table upkeep before loading: numbering, new columns and the cloud's recommendations.
    void syncRecommendedApps();
    // Offline: the recommended rows go, the others close up.
    void dropRecommendedRows();

    // A recommended row and tile of the application turned installed in place; false when
    // the user has no recommended row for it.
    bool installRecommendedTile(const QString &id, const QString &name, const QString &version, const QString &icon,
                                const QString &h_icon, const QString &dll_name, const QString &dll_fun);
    // The drop: the tile where the drag began takes the highlighted cell of the page shown.
    void moveTileTo();
    // The drag ended, on the page or elsewhere: the next one captures its own origin.
    void releaseDragOrigin() { m_originCaptured = false; }
    QRect highlight() const { return m_highlight; }
    bool hasDragOrigin() const { return m_originCaptured; }
    QPoint dragOrigin() const { return m_dragOrigin; }
    QPoint newTilePos() const { return m_newTilePos; }

    // The selection condition of a load mode, on CUR_PAGE only: page 1; or neither page 1
    // nor 0 nor empty.
    static QString rowCondition(int mode);

    // Ids of the applications put on the page since it was made, latest last.
    QStringList addedApps() const { return m_addedApps; }
    DeskTopWidget *panel() const { return m_owner; }
    // A copy of the tiles by application id, the add tile included.
    QMap<QString, MenuButton *> appEntryMap() const { return m_tiles; }
    QMap<QString, APPLICATION> recommendedApps() const { return m_recommended; }
    QStringList appIds() const { return m_appIds; }
    bool isDeleteMode() const { return m_deleteMode; }
    int currentPage() const { return m_curPage; }
    int pageCount() const { return m_pageCount; }
    int tileCount() const { return m_tileCount; }
    QPushButton *pageButton() const { return m_skipPageBtn; }
    QLabel *skipBox() const { return m_skipLabel; }
    QSpinBox *pageInput() const { return m_inputPage; }

signals:
    void sigUpdateVersion(QString appId);

public slots:
    void delApplication();
    void pageUp();
    void pageDown();
    void AddAppToList(QString id, QString name, QString desc, QString version, QString icon, QString h_icon,
                      QString dll_name, QString dll_fun, int flag, int is_jar, QList<QStringList> fileList);
    void disableAppInList(QString id, QPoint position);
    void writeToDatabase();
    void OpenAppPage();
    void skipToPage();
    void sltJumpPage();
    void sltOpenSyncWin();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void buildToolBar();
    void buildSkipBox();
    void refreshPageLabel();
    void showPage(int page);
    void enterTile(MenuButton *tile, const QPoint &pos);
    QString userId() const;
    // The installed row of the user for `id` refreshed after an installation again; true
    // when its tile is on the page and was refreshed in its cell.
    bool refreshInstalledRow(const QString &id, const QString &name, const QString &desc, const QString &version,
                             const QString &icon, const QString &h_icon, const QString &dll_name,
                             const QString &dll_fun, int flag, int is_jar, bool *rowFound);
    void placeNewTile(const QString &id, const QString &name, const QString &desc, const QString &version,
                      const QString &icon, const QString &h_icon, const QString &dll_name, const QString &dll_fun,
                      int flag, int is_jar, bool rowFound);
    void takeAddTile();
    void uninstallApp(const QString &name);
    void dropFromSyncLists(const QString &id);
    void closeRemovedGap(const QString &id, int page, const QPoint &pos);

    DeskTopWidget *m_owner = nullptr;
    QStringList m_appIds;
    QMap<QString, MenuButton *> m_tiles;
    QMap<QString, APPLICATION> m_recommended;
    QStringList m_addedApps;
    int m_curPage = 1;
    int m_pageCount = 1;
    int m_tileCount = 0;
    bool m_deleteMode = false;
    QRect m_highlight;
    QPoint m_dragOrigin;
    bool m_originCaptured = false;
    QPoint m_newTilePos;

    QLabel *m_toolBar = nullptr;
    QPushButton *m_addButton = nullptr;
    QPushButton *m_syncButton = nullptr;
    QPushButton *m_delButton = nullptr;
    QPushButton *m_pageUp = nullptr;
    QPushButton *m_skipPageBtn = nullptr;
    QPushButton *m_pageDown = nullptr;
    QLabel *m_skipLabel = nullptr;
    QSpinBox *m_inputPage = nullptr;
    QPushButton *m_skipBtn = nullptr;
};

#endif
