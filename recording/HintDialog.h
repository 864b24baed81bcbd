#ifndef HINTDIALOG_H
#define HINTDIALOG_H

#include <QDialog>
#include <QImage>

class QLabel;
class QPushButton;

// The board side's own frameless message box: one line of text beside an exclamation
// mark over a skinned background. Only the warning mode is here so far. The caller runs
// it modally and reads buttonCode afterwards.
class HintDialog : public QDialog
{
    Q_OBJECT
public:
    explicit HintDialog(QWidget *parent = nullptr);

    // The warning picture, the (already translated) text and one "Sure" button.
    void showWarning(const QString &text);
    QString message() const;

    // -1 ended otherwise, 0 closed, 1 "Sure".
    int buttonCode = -1;

public slots:
    void SlotTypeOne();
    void SlotTypeTwo();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_background;
    QPushButton *m_close;
    QPushButton *m_sure;
    QLabel *m_message;
    QLabel *m_icon;
};

#endif
