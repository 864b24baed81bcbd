#ifndef DESKMSGBAR_H
#define DESKMSGBAR_H

#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;

// The 320 x 210 frameless message box of the cloud-side windows. After exec() the
// answer member holds 0 for sure and 1 for cancel.
class deskMsgBar : public QDialog
{
    Q_OBJECT
public:
    deskMsgBar(QWidget *parent, int kind, const QString &background, const QString &text,
               int remindFlag);

    QString text() const { return m_text; }
    bool noLongerRemind() const;
    void done(int result) override;

    int answer = 1;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_background;
    QString m_text;
    QCheckBox *m_remind = nullptr;
};

#endif
