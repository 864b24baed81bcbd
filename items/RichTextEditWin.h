#ifndef RICHTEXTEDITWIN_H
#define RICHTEXTEDITWIN_H

#include <QMainWindow>
#include <QPoint>
#include <QSize>
#include <QString>

class QTextEdit;

// The formatted-text editor that floats over the board. Only its text, place and
// background mode are here so far; its formatting actions come with the editor.
class RichTextEditWin : public QMainWindow
{
    Q_OBJECT
public:
    explicit RichTextEditWin(QWidget *parent = nullptr);

    void moveTo(int x, int y);
    QPoint position() const { return m_position; }
    // The window's present size, also kept.
    QSize editorSize();
    QString toPlainText() const;
    QString toHtml() const;
    void setHtml(const QString &html);
    void clear();
    void setBackgroundMode(int mode);
    int backgroundMode() const { return m_backgroundMode; }

    // True while the editor holds a new text rather than an item being edited again.
    bool creatingNew = false;

private:
    QTextEdit *m_text;
    QPoint m_position;
    QSize m_size;
    int m_backgroundMode = 0;
};

#endif
