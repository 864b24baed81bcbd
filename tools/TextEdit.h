#ifndef TEXTEDIT_H
#define TEXTEDIT_H

#include <QFont>
#include <QTextEdit>

// The board's text input box: the editor a text box item is typed into. Only what the
// board calls is here so far; its formatting tool bar comes with the teaching tools and is
// only remembered as the font it shows.
class TextEdit : public QTextEdit
{
    Q_OBJECT
public:
    explicit TextEdit(QWidget *parent = nullptr);

    // The tool bar shows this font's family, size and style.
    void setToolBarFont(const QFont &font);
    QFont toolBarFont() const { return m_toolBarFont; }
    void ShowWin();
    void HideWin();

signals:
    void resetTextFont(QFont font);

private:
    QFont m_toolBarFont;
};

#endif
