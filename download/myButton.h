/*
 * Ties two push buttons to one upload row's file, known by its key and local path; netManager
 * makes one per row and replays through the key slots what arrived while its window was hidden.
 */
#ifndef MYBUTTON_H
#define MYBUTTON_H

#include <QLabel>
#include <QString>

class QPushButton;
class UploadOwner;

// The buttons of one upload row: stop or resume, and delete.
class myButton : public QLabel
{
    Q_OBJECT
public:
    // netManager passes the file name at the end of localPath as key.
    myButton(UploadOwner *owner, const QString &key, const QString &localPath, QWidget *parent = nullptr);

    QPushButton *uploadButton() const { return m_uploadBtn; }
    QPushButton *deleteButton() const { return m_deleteBtn; }

public slots:
    void sltStopUpload();
    void sltSetUploadBtn(QString key);
    void sltDeleteUploadFile();
    void sltSetUploadBtnEna(QString key);

private:
    UploadOwner *m_owner = nullptr;
    QString m_key;
    QString m_localPath;
    QPushButton *m_uploadBtn = nullptr;
    QPushButton *m_deleteBtn = nullptr;
};

#endif
