#ifndef MTEXTEDIT_H
#define MTEXTEDIT_H

#include <QString>
#include <QTextEdit>

class QKeyEvent;
class QMimeData;

// The one-line file-name field of the lesson-save dialog. It refuses the characters a
// Windows file name cannot hold and never takes a line break: Return and Enter travel
// on to the dialog, which takes them as "yes".
class mTextEdit : public QTextEdit
{
    Q_OBJECT
public:
    explicit mTextEdit(QWidget *parent = nullptr);

    // The nine characters, in the order the tip lists them.
    static const QString ForbiddenCharacters;
    // Whether a key press would type one of them.
    static bool isForbiddenKey(int key, const QString &text);
    // Pasted or dropped text as the field takes it: no line breaks, none of the nine.
    static QString acceptedText(const QString &text);
    // The tip shown under the field when one of them is refused.
    static QString forbiddenTip();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    void showForbiddenTip();
};

#endif
