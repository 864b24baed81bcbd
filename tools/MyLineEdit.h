#ifndef MYLINEEDIT_H
#define MYLINEEDIT_H

#include <QKeySequence>
#include <QLineEdit>
#include <QString>
#include <QStringList>

// The capture field of one row of the shortcut window. Pressing a chord in it shows the
// chord; the first release judges it: a chord of a modifier and a named key that no
// other command holds becomes the command's shortcut, anything else is refused with a
// warning and the field shows its previous shortcut again.
class MyLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    MyLineEdit(QWidget *parent, int index, const QString &text, QKeySequence *sequence,
               QStringList *texts);

    QString committed() const { return committedText; }

signals:
    void clickNum(int index);
    void keyNum(int index);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void judge();
    void warn(const QString &text);
    void endCapture();

    int pressCount = 0;
    int index;
    bool incomplete = false;
    QString committedText;
    QString pendingText;
    QKeySequence *sequence;
    QStringList *texts;
    QString modifierText;
    bool finished = false;
};

// The capture's name of a key (Qt key code); empty for keys a shortcut cannot use.
QString captureKeyName(int key);

#endif
