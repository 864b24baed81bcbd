#ifndef DOWNLOADMANAGEWIDGET_H
#define DOWNLOADMANAGEWIDGET_H

#include "cloud/APPLICATION.h"
#include "cloud/RESOURCES_INFO.h"

#include <QLabel>
#include <QString>
#include <QStringList>

class QHBoxLayout;
class QProgressBar;
class QPushButton;
class QTimer;
class StoreTilePanel;
class StoreTileWindow;
class waitAppBar;

// The control on a store row that downloads, installs, opens or updates the row's
// application or resource. Its main button's text is the item's state; while a transfer
// runs or waits a status label, a bar and a cancel button stand in its place.
class DownloadManageWidget : public QLabel
{
    Q_OBJECT
public:
    // kind: 0 application, 1 update, 2 recommended, 3 collected, 4 all resources.
    DownloadManageWidget(int row, int kind, const QString &chargeAction, const QString &checkAction,
                         const QString &userId, StoreTileWindow *store, QWidget *parent = nullptr);

    void setAppTile(const APPLICATION &app);
    void setResourceTile(const RESOURCES_INFO &res);

    // The cloud actions of a resource click.
    struct ResourceActions
    {
        QString kindWord;
        QString checkAction;
        QString chargeAction;
    };
    static ResourceActions resourceActions(const RESOURCES_INFO &res, const QString &check, const QString &charge);
    // How an installed application starts: a program with its arguments in a folder.
    struct LaunchPlan
    {
        enum Way { Nothing, Plain, Ticket } way = Nothing;
        QString program;
        QStringList arguments;
        QString folder;
    };
    static LaunchPlan launchPlan(const APPLICATION &app, const QString &commandFile);

    QPushButton *mainButton() const { return m_downBtn; }
    // The transfer parts, made on first use.
    QPushButton *cancelButton();
    QLabel *statusLabel();
    QProgressBar *progressBar();
    waitAppBar *waitBar() const { return m_waitBar; }
    QTimer *pollTimer() const { return m_pollTimer; }
    QString boundResourceId() const { return m_res.id; }
    int row() const { return m_row; }
    int kind() const { return m_kind; }

signals:
    void hint_user_login();
    void sigUpdateVersion(QString appId);
    void sigOpenRes(QString path);

public slots:
    void beginDownload();
    void stopDownload();
    void sltDownloadError(QString id, QString text);
    void setProgressBar(float percentage);
    bool checkAppUpdate();
    void sltOverDownloadApp(QString id);
    void sltAppInstallError(QString id);
    void sltOverDownloadResource(QString id);
    void sltChangeAppState(APPLICATION app, bool flag);
    void sltShowDownloadPlan(QString id, bool started);
    void sltShowDownloadResPlan(QString id, bool started);
    void sltShowUpdatePlan(QString id);
    void sltBeginExtract(QString id);
    void sltCheckWaitAppState();

private:
    void ensureTransferParts();
    void showTransferState(bool started);
    void resetButtons();
    void connectAppProgress();
    void connectResourceProgress();
    void beginUpdate();
    void beginResourceAction(const QString &kindWord);
    void beginAppAction();
    void openApplication();
    void downloadApplication();
    bool paidCheckStops(bool application);
    // kind 0 informs, 1 asks; 0 sure, 1 cancel.
    int ask(int kind, const QString &text, bool withCheckBox = false, bool *ticked = nullptr,
            const QString &picture = QString());
    void setLook(const QString &text, const QString &picture);
    bool isSimulationLab() const;
    bool isAppTile() const { return m_kind == 0 || m_kind == 1; }

    QPushButton *m_downBtn = nullptr;
    QLabel *m_downLabel = nullptr;
    QProgressBar *m_downProgress = nullptr;
    QPushButton *m_cancleBtn = nullptr;
    QHBoxLayout *m_topRow = nullptr;
    QHBoxLayout *m_bottomRow = nullptr;
    int m_row = 0;
    APPLICATION m_app;
    StoreTileWindow *m_store = nullptr;
    int m_kind = 0;
    RESOURCES_INFO m_res;
    bool m_downloading = false;
    bool m_waiting = false;
    waitAppBar *m_waitBar = nullptr;
    QTimer *m_pollTimer = nullptr;
    QString m_chargeAction;
    QString m_checkAction;
    QString m_userId;
};

#endif
