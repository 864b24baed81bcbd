#ifndef DESKMSGBAR_H
#define DESKMSGBAR_H

#include "recording/WindowDrag.h"

#include <QDialog>
#include <QPixmap>
#include <QPoint>
#include <QString>

class QCheckBox;
class QLabel;
class QPushButton;

// The 320 x 210 frameless message box of the cloud side, drawn from its background
// picture. Kind 1 asks (sure and cancel); any other kind informs (sure only). After
// exec() the caller reads `result` (0 sure, 1 cancel or closed) and `checkBox`.
class deskMsgBar : public QDialog
{
    Q_OBJECT
public:
    deskMsgBar(QWidget *parent, int kind, QString background, const QString &text, bool showCheckBox);

    QString text() const;
    QPushButton *sureButton() const { return m_sureBtn; }
    QPushButton *cancelButton() const { return m_cancleBtn; }
    // Scripted answers: Accepted reads as sure, anything else leaves `result` alone.
    void done(int answer) override;

    QCheckBox *checkBox = nullptr;
    int result = 1;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

public slots:
    void sureBtnSlot();
    void cancleBtnSlot();
    void closeBtnSlot();

private:
    QLabel *m_textLabel = nullptr;
    QLabel *m_imgLabel = nullptr;
    QPushButton *m_sureBtn = nullptr;
    QPushButton *m_cancleBtn = nullptr;
    QPixmap m_background;
    WindowDrag m_drag;
    int m_kind = 0;
};

#endif
