#ifndef NETMANAGER_H
#define NETMANAGER_H

#include <QHash>
#include <QLabel>
#include <QPoint>

class QButtonGroup;
class QPushButton;
class QTableWidget;
class netManagerTitleBar;

// The transfer window ("Background management"): one table per page for downloads,
// updates and uploads, one row per running or waiting transfer. It does no transfer
// work; it follows the download engine and the upload queue and passes the buttons'
// requests on to them. The desktop panel makes one and keeps it for the whole run.
class netManager : public QLabel
{
    Q_OBJECT
public:
    enum Page { UploadPage = 0, DownloadPage = 1, UpdatePage = 2 };

    netManager(QObject *owner, QWidget *parent);

    // The page last asked for through sltNetManagerInterface (0, 1, 2 or another type).
    int currentPage() const { return m_page; }
    QTableWidget *downloadTable() const { return m_downloadWidget; }
    QTableWidget *updateTable() const { return m_updateWidget; }
    QTableWidget *uploadTable() const { return m_uploadWidget; }
    QLabel *emptyPicture(int page) const;
    QLabel *pageLabel(int page) const;
    QPushButton *pageButton(int page) const;
    netManagerTitleBar *titleBar() const { return m_titleBar; }

    // "size:" text of a download row (resources: a byte count shown in B, KB or MB).
    static QString downloadSizeText(const QString &kind, const QString &size);

signals:
    void sigSetDownProgressBar(QString id);

public slots:
    void sltChangeType(int button);
    void sltNetManagerInterface(int type);
    void sltDownloadWidget(QString kind, QString id, QString name, QString size);
    void sltUpdateWidget(QString id, QString name, int files);
    void sltUploadWidget(QString classId, QString localPath, QString size);
    void sltDownloadFinished(QString id);
    void sltUpdateFinished(QString id);
    void sltUploadFinished(QString localPath);
    void sltCheckOutClear();
    void sltEmitSetDownProgressBar(QString id);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // What an upload row's progress and buttons would show, kept while the window is hidden.
    struct HiddenUploadCells
    {
        QString classId;
        QString localPath;
        float percent = -1;
        bool resumable = false;   // "upload" offered
        bool enabled = false;
    };

    QTableWidget *makeTable(QLabel *page, const QString &name, const QList<int> &widths);
    QLabel *makePage(QWidget *area, const QString &name, const QString &picture, QTableWidget **table,
                     QLabel **empty, const QString &tableName, const QList<int> &widths);
    void showOnly(int page);
    bool removeRow(QTableWidget *table, int keyColumn, const QString &key);
    void refreshEmptyPictures();
    void connectEngine();
    void makeUploadCells(int row, const QString &classId, const QString &key, const QString &localPath);
    void makeHiddenUploadCells();

    QObject *m_owner = nullptr;
    netManagerTitleBar *m_titleBar = nullptr;
    QButtonGroup *m_group = nullptr;
    QPushButton *m_downLoadButton = nullptr;
    QPushButton *m_updateButton = nullptr;
    QPushButton *m_uploadButton = nullptr;
    QLabel *m_downloadLabel = nullptr;
    QLabel *m_updateLabel = nullptr;
    QLabel *m_uploadLabel = nullptr;
    // The window's pictures are decoded when it is first shown, not when the panel makes it.
    void placePictures();
    bool m_picturesPlaced = false;
    QHash<QLabel *, QString> m_emptyPictures;
    QLabel *m_noDownload = nullptr;
    QLabel *m_noUpdate = nullptr;
    QLabel *m_noUpload = nullptr;
    QTableWidget *m_downloadWidget = nullptr;
    QTableWidget *m_updateWidget = nullptr;
    QTableWidget *m_uploadWidget = nullptr;
    // Upload rows get their widgets when the window shows: styling a row's six widgets
    // for each of many interrupted uploads would hold up the login.
    QHash<QString, HiddenUploadCells> m_hiddenUploadCells;
    int m_page = DownloadPage;
    bool m_dragging = false;
    QPoint m_pressPos;
    QPoint m_windowPos;
};

#endif
