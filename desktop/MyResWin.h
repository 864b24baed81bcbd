#ifndef MYRESWIN_H
#define MYRESWIN_H

#include <QLabel>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class DataObject;
class DeskTopWidget;
class QAction;
class QHBoxLayout;
class QLineEdit;
class QMenu;
class QPushButton;
class QSpinBox;

// One LOCAL_RESOURCES row as the list shows it.
struct LocalResourceRow
{
    QString id;
    QString title;
    QString imagePath;
    QString resourcePath;
    QString introduction;
    QString size;
    QString keyword;
};

// One page of a user's downloaded resources: how many rows match, and the page's rows,
// newest first. A kind of "allRes" (or empty) takes every kind; the search text is
// matched case-sensitively against title and keywords, an empty text matching all.
struct LocalResourcePage
{
    int matchCount = 0;
    QList<LocalResourceRow> rows;
};
LocalResourcePage selectLocalResourcePage(const QString &userId, const QString &kind,
                                          const QString &key, int page, int pageSize);

// Pages needed for `count` rows, at least one.
int localResourcePageCount(int count, int pageSize);
// The page to show once a deletion left `remaining` matching rows: the same one unless
// it would now be empty.
int pageAfterLocalDelete(int curPage, int remaining, int pageSize);

// How a downloaded file opens: ".swf" in the Flash host, the media kinds and all others
// through the system (a media file that finds no opener is told to the teacher).
enum class LocalOpenKind { Flash, Media, Other };
LocalOpenKind localOpenKind(const QString &path);

// True when `path` names an existing entry whose canonical path lies inside the
// resource folder `resourceRoot`; only such files are ever deleted from the list.
bool isInsideResourceFolder(const QString &path, const QString &resourceRoot);

// The local resource page on the panel's second tab: the user's downloaded resources,
// 20 to a page, by kind and search text, in a QML list; opening, deleting and paging.
class MyResWin : public QLabel
{
    Q_OBJECT
public:
    explicit MyResWin(DeskTopWidget *panel);
    ~MyResWin() override;

    static const int PageSize = 20;

    void resetTypeMenu();
    void buildTypeMenu();
    void loadResourceIds(const QString &userId);
    void clearResourceIds();
    void refreshResourceList(const QString &kind);
    void setRemoveFlag(const QString &flag);
    // The file is deleted, its row goes; false (and a message) when the file is in use.
    bool deleteLocalResource(const QString &id, const QString &path, const QString &imagePath);

    QString removeFlag() const { return m_removeFlag; }
    QString boardModeFlag() const { return m_boardModeFlag; }
    QString currentListKind() const { return m_curType; }
    QString currentKey() const { return m_curKey; }
    int currentPage() const { return m_curPage; }
    int pageCount() const { return m_pageCount; }
    int matchCount() const { return m_matchCount; }
    bool isBusy() const { return m_busy; }
    QList<QObject *> entries() const { return m_entries; }
    QStringList typeNames() const { return m_typeNames; }
    QList<QAction *> typeActions() const { return m_typeActions; }
    // Ids of the resources stored here for the user (LOCAL_RESOURCES, read at login).
    QStringList storedResourceIds() const { return m_resourceIds; }
    void addStoredResourceId(const QString &id);

    // The QML list (a label saying why where it cannot be made): made at the page's first
    // show, or here.
    QWidget *listView();
    QLabel *emptyTip() const { return m_tipLabel; }
    QPushButton *kindButton() const { return m_moreBtn; }
    QMenu *kindMenu() const { return m_moreMenu; }
    QLineEdit *searchEdit() const { return m_searchEdit; }
    QPushButton *searchButton() const { return m_searchBtn; }
    QPushButton *storeButton() const { return m_resBtn; }
    QPushButton *pageButton() const { return m_skipPageBtn; }
    QLabel *skipBox() const { return m_skipLabel; }
    QSpinBox *pageInput() const { return m_inputPage; }

signals:
    void sendLocalTextInfo(QVariant info);
    void backToView();
    void checkSyncListExist(QString id);

public slots:
    void pageUp();
    void pageDown();
    void selectLocalResourceList(QString type, QString key);
    void openLocalResource(QString path);
    void removeLocalResource(QString id, QString path, QString imagePath);
    void sltChangeResType(QAction *action);
    void sltSearchResByKey();
    void sltOverDownloadResource(QString id);
    void OpenResPage();
    void skipToPage();
    void sltJumpPage();
    void delRes();
    void addResToBoard(QString path);
    void sltOpenSyncWin();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildHeader();
    void buildListView();
    void ensureListLoaded();
    void buildEmptyTip();
    void buildToolBar();
    void buildSkipBox();
    void publishEntries();
    void publishRemoveFlag();
    void dropFromPendingSync(const QString &id);
    QString userId() const;

    DeskTopWidget *desktopPanel = nullptr;
    QString m_removeFlag = QStringLiteral("normal");
    QString m_boardModeFlag = QStringLiteral("boardMode");
    QString m_curType = QStringLiteral("allRes");
    QString m_curKey;
    int m_curPage = 1;
    int m_matchCount = 0;
    int m_pageCount = 1;
    QList<QObject *> m_entries;
    QList<QObject *> m_retired;   // out of the model; the view may hold them until the next hand-over
    QStringList m_resourceIds;
    QStringList m_typeNames;
    QList<QAction *> m_typeActions;
    bool m_busy = false;

    QLabel *m_resTypeLabel = nullptr;
    QPushButton *m_moreBtn = nullptr;
    QMenu *m_moreMenu = nullptr;
    QLabel *m_searchBack = nullptr;
    QLineEdit *m_searchEdit = nullptr;
    QPushButton *m_searchBtn = nullptr;
    QHBoxLayout *m_listRow = nullptr;   // the list's place under the header
    QWidget *m_qmlView = nullptr;
    QLabel *m_tipLabel = nullptr;
    QPushButton *m_resBtn = nullptr;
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
