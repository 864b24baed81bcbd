#ifndef COMMPROGRESS_H
#define COMMPROGRESS_H

#include <QLabel>
#include <QString>

class QProgressBar;

// The progress cell of one transfer row: follows a running download or update of the
// engine, or one upload of the upload queue.
class commProgress : public QLabel
{
    Q_OBJECT
public:
    // kind: "DOWNLOAD", "UPDATE", or anything else for an upload row.
    commProgress(const QString &key, const QString &kind, const QString &uploadFile, QWidget *parent = nullptr);

    QString key() const { return m_key; }
    QProgressBar *progressBar() const { return m_progress; }

public slots:
    void sltSetUploadProgressBar(QString file, float percent);
    void sltSetProgressBar(float percent);
    void sltSetDownProgressBar(QString id);

private:
    QString m_key;
    QString m_uploadFile;
    QLabel *m_inner = nullptr;
    QProgressBar *m_progress = nullptr;
};

#endif
