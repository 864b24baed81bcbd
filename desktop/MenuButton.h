#ifndef MENUBUTTON_H
#define MENUBUTTON_H

#include "cloud/APPLICATION.h"

#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QStringList>
#include <QToolButton>

#include <functional>

class DeskTopWidget;
class MyAppWin;
class QDrag;
class QLabel;
class QMimeData;
class QMovie;
class QProgressBar;
class QTimer;
class waitAppBar;

// The text a tile paints under its icon: the name cut to four characters, or
// "正在下载" while a recommended tile shows its download.
QString tileCaption(const QString &name, bool installed, bool downloading);
// The drag payload of a tile: the press point as a QDataStream QPoint.
QByteArray tileDragPayload(const QPoint &hotSpot);
// The cost named in the question before a paid download ("10积分").
QString tileCostText(const QString &classify, const QString &value);

// One application on the application desktop: an installed application, a recommended
// one that is not installed yet, or the add tile that opens the application store.
class MenuButton : public QToolButton
{
    Q_OBJECT
public:
    static const QString AddTileId;   // "addappbuttonid"
    static const int DefaultStartCheckMs = 500;

    MenuButton(const QString &userName, const QPixmap &icon, const QPixmap &hoverIcon, const QString &name,
               const QString &desc, const QString &program, const QString &arguments, const QString &appId,
               int page, int x, int y, MyAppWin *appWin, const QString &version, int flag, int launchKind,
               bool installed, int appNum, const QString &iconUrl);
    ~MenuButton() override;

    QString appId() const { return m_appId; }
    QString name() const { return m_name; }
    int page() const { return m_page; }
    int appNum() const { return m_appNum; }
    bool isInstalled() const { return m_installed; }
    QToolButton *delButton() const { return m_delBtn; }
    QToolButton *cancelButton() const { return m_cancelBtn; }
    QLabel *progressFrame() const { return m_progressFrame; }
    QLabel *loadingLabel() const { return m_loadingLabel; }
    QLabel *recommendLabel() const { return m_recommendLabel; }
    QProgressBar *downloadProgressBar() const { return m_downloadProgressBar; }
    waitAppBar *waitBar() const { return m_waitBar; }
    QTimer *checkTimer() const { return m_checkTimer; }
    // True while a click waits for the cloud's answers; the tile takes no click then.
    bool isWaitingForCloud() const { return m_cloudBusy; }

    void markInstalled(QString id, QString iconFile, QString description);
    // The recommended tile of `id` becomes installed in its cell: the picture from the
    // program folder, the name as description and tool tip, no web picture any more.
    void showInstalled(QString id, QString icon, QString name);
    // Where the page has put the tile: its page, cell and position number. The delete
    // request reports this place.
    void setPlace(int page, const QPoint &pos, int appNum);
    QPoint place() const { return QPoint(m_posX, m_posY); }
    bool checkForUpdate();
    void launchApp();
    // Starts the program unless its process is missing or busy; a mailbox command runs a
    // ticket start in the application folder. False when nothing was tried.
    bool startProgram(bool fromCommand);
    int launchKind() const { return m_launchKind; }
    void showStartWait();

    // The start check's interval (500 ms unless tests shorten it).
    static void setStartCheckMs(int ms);
    static int startCheckMs();
    // Runs a tile's drag; by default QDrag::exec with copy and move. Tests replace it.
    using DragRunner = std::function<Qt::DropAction(QDrag *)>;
    static void setDragRunner(DragRunner runner);

signals:
    void sigUpdateVersion(QString id);

public slots:
    void sltDelThisApp();
    void slotLoadImgFinish(bool ok);
    void slotCancelDownload();
    void sltSetDownValue(float percent);
    void sltStartTodownloadApp(QString id, bool started);
    void sltHideDownloadLabel(QString id);

private slots:
    void sltCheckAppState();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void buildRecommendedWidgets(const QString &iconUrl);
    void buildDelButton();
    DeskTopWidget *panel() const;
    QString userId() const;
    void showInfo(const QString &text, const QString &picture = QString());
    int askQuestion(const QString &text, bool withCheckBox, bool *ticked);
    void downloadRecommended();
    void afterCostCheck(const APPLICATION &app, const QString &code);
    void chargeThenDownload(const APPLICATION &app);
    void dropWaitBar();

    QString m_desc;
    QPixmap m_icon;
    QPixmap m_hoverIcon;
    QString m_name;
    QString m_userName;
    QString m_program;
    QString m_arguments;
    int m_flag = 0;
    int m_launchKind = 0;
    QString m_appId;
    int m_page = 1;
    int m_appNum = 0;
    int m_posX = 0;
    int m_posY = 0;
    MyAppWin *m_appWin = nullptr;
    bool m_notHovered = true;
    int m_pressedButtons = 0;
    QToolButton *m_delBtn = nullptr;
    QList<QStringList> m_updateFiles;
    APPLICATION m_updateApp;
    waitAppBar *m_waitBar = nullptr;
    QTimer *m_checkTimer = nullptr;
    bool m_dragging = false;
    bool m_installed = true;
    QWidget *m_iconView = nullptr;
    QLabel *m_progressFrame = nullptr;
    QLabel *m_progressBack = nullptr;
    QLabel *m_loadingLabel = nullptr;
    QMovie *m_loadingMovie = nullptr;
    QProgressBar *m_downloadProgressBar = nullptr;
    QLabel *m_recommendLabel = nullptr;
    QToolButton *m_cancelBtn = nullptr;
    bool m_cloudBusy = false;
};

#endif
