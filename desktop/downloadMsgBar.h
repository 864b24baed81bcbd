#ifndef DOWNLOADMSGBAR_H
#define DOWNLOADMSGBAR_H

#include "recording/WindowDrag.h"

#include <QDialog>
#include <QPixmap>
#include <QString>

class QLabel;
class QProgressBar;
class QPushButton;

// The 320 x 210 pop-up that follows one application's update (the client's own one) or
// download. Its close button asks the owner to stop that transfer; the owner removes it.
class downloadMsgBar : public QDialog
{
    Q_OBJECT
public:
    downloadMsgBar(const QString &id, QWidget *parent);

    QString barId() const { return m_barId; }
    void setMessageText(const QString &text);
    void setDownloadText(const QString &text);
    // For transfers that must not be stopped: no close button, above every window.
    void hideCloseButton();

    QLabel *textLabel() const { return m_textLabel; }
    QLabel *downloadLabel() const { return m_downloadLabel; }
    QProgressBar *progressBar() const { return m_progress; }
    QPushButton *closeButton() const { return m_closeBtn; }

signals:
    void sigCloseBar(QString id);

public slots:
    void setProgressBar(float percentage);
    void sltCloseBar();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_barId;
    QPixmap m_background;
    WindowDrag m_drag;
    QLabel *m_downloadLabel = nullptr;
    QLabel *m_textLabel = nullptr;
    QProgressBar *m_progress = nullptr;
    QPushButton *m_closeBtn = nullptr;
};

#endif
