#ifndef BUBBLETIP_H
#define BUBBLETIP_H

#include <QLabel>

class QPushButton;
class QTimer;

// The bubble above the tray icon: one text for ten seconds; a click on it acts through
// the receiver's sltClickSystemTrayIcon().
class BubbleTip : public QLabel
{
    Q_OBJECT
public:
    BubbleTip(QWidget *parent, QObject *receiver);

    void showTip(const QString &text);
    QString tipText() const;
    QTimer *hideTimer() const { return m_hideTimer; }
    // Tests shorten the ten seconds.
    void setHideMs(int ms) { m_hideMs = ms; }
    static const int HideMs = 10000;

signals:
    void Clicked();

public slots:
    void sltHideWin();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    QObject *m_receiver;
    QPushButton *m_closeBtn = nullptr;
    QTimer *m_hideTimer = nullptr;
    QLabel *m_textLabel = nullptr;
    int m_hideMs = HideMs;
};

#endif
