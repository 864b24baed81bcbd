#ifndef HINTDIALOG_H
#define HINTDIALOG_H

#include "recording/WindowDrag.h"

#include <QDialog>
#include <QImage>

class QLabel;
class QPushButton;

// The board side's own frameless message box: one line of text beside an exclamation
// mark over a skinned background, and a few picture buttons. The caller picks one
// mode, runs it modally and reads buttonCode afterwards: -1 ended otherwise (Escape),
// 0 close or "Ignore", 1 "Sure" or "DownLoad", 2 "NoHint".
class HintDialog : public QDialog
{
    Q_OBJECT
public:
    explicit HintDialog(QWidget *parent = nullptr);

    void showNoSoundData(const QImage &background);
    void showInvalidFileName(const QImage &background);
    // text: already translated by the caller.
    void showWarning(const QString &text);
    QString message() const;

    QPushButton *closeButton() const { return m_close; }
    QPushButton *sureButton() const { return m_sure; }
    QPushButton *noHintButton() const { return m_noHint; }
    QPushButton *ignoreButton() const { return m_ignore; }
    QPushButton *downLoadButton() const { return m_downLoad; }

    int buttonCode = -1;

public slots:
    void SlotTypeOne();
    void SlotTypeTwo();
    void SlotTypethree();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void applyMode(const QImage &background, const QString &text,
                   const QList<QPushButton *> &buttons);

    const QSize m_dialogSize{528, 244};
    const QSize m_closeSize{22, 22};
    const QSize m_buttonSize{84, 32};
    QImage m_background;
    QPushButton *m_close;
    QPushButton *m_sure;
    QPushButton *m_noHint;
    QPushButton *m_ignore;
    QPushButton *m_downLoad;
    QLabel *m_message;
    QLabel *m_icon;
    WindowDrag m_drag;
};

#endif
