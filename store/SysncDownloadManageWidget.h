#ifndef SYSNCDOWNLOADMANAGEWIDGET_H
#define SYSNCDOWNLOADMANAGEWIDGET_H

#include "cloud/APPLICATION.h"
#include "cloud/RESOURCES_INFO.h"

#include <QLabel>
#include <QPointer>

class QProgressBar;
class QPushButton;
class Sysnc;

// The control at the end of a synchronisation row: its action button, and a transfer
// display (state label, cancel button, progress bar) that starts hidden. Kind 0 is an
// application, 1 a resource to download, 2 a resource to delete here. What the row
// shows is kept as an explicit state beside the caption, so nothing depends on how a
// caption is translated.
class SysncDownloadManageWidget : public QLabel
{
    Q_OBJECT
public:
    enum Kind { Application = 0, Download = 1, Removal = 2 };
    // The action button's state; Uninstalled is an application removed here.
    enum class State {
        Install,
        Download,
        Delete,
        Unloading,
        Installing,
        Installed,
        Reinstall,
        Uninstalled,
        Deleted,
        Downloaded,
        Refused
    };
    // Whether the transfer display shows instead of the button, and how.
    enum class Transfer { None, Started, Queued };

    SysncDownloadManageWidget(int kind, Sysnc *window);

    int kind() const { return m_kind; }
    State state() const { return m_state; }
    Transfer transfer() const { return m_transfer; }
    QPushButton *downBtn() const { return m_downBtn; }
    QLabel *downLabel() const { return m_downLabel; }
    QProgressBar *downProgress() const { return m_downProgress; }
    QPushButton *cancleBtn() const { return m_cancleBtn; }
    APPLICATION application() const { return m_application; }
    RESOURCES_INFO resource() const { return m_resource; }
    // The row's id: the application's or the resource's; empty for a refused resource.
    QString itemId() const;

    void setApplication(const APPLICATION &app);
    void setResource(const RESOURCES_INFO &res);
    // A final look set by the window: caption, the opened-button picture, enabled or not.
    void showFinal(State state, const QString &caption, bool enabled);
    // A caption and state set by the window over the button's own picture.
    void showDone(State state, const QString &caption);

signals:
    void sigInsertResSysnc(RESOURCES_INFO res);
    void hint_user_login();
    void sigmoveResMap(QString id);

public slots:
    void beginDownload();
    void stopDownload();
    void setProgressBar(float percent);
    void sltOverDownloadApp(QString id);
    void sltAppInstallError(QString id);
    void sltOverDownloadResource(QString id);
    void sltDownloadError(QString id, QString error);
    void sltShowDownloadPlan(QString id, bool started);
    void sltShowDownloadResPlan(QString id, bool started);
    void sltBeginExtract(QString id);
    void sltChangeAppState(APPLICATION app, bool flag);

private:
    void installOrUninstall();
    void downloadResource(const QString &kindWord);
    void deleteResource();
    void connectAppTransfer();
    void connectResTransfer();
    void connectTransfer(const QString &id);
    void showButtonState();
    void showTransferState(bool started);
    void setState(State state, const QString &caption);
    // The engine's start reports a row takes: not a queued report for a running id,
    // nothing for an id the engine neither runs nor queues.
    bool takesStartReport(const QString &id, bool started) const;

    QPushButton *m_downBtn = nullptr;
    QLabel *m_downLabel = nullptr;
    QProgressBar *m_downProgress = nullptr;
    QPushButton *m_cancleBtn = nullptr;
    APPLICATION m_application;
    QPointer<Sysnc> m_window;
    int m_kind = Application;
    RESOURCES_INFO m_resource;
    State m_state = State::Install;
    Transfer m_transfer = Transfer::None;
};

#endif
