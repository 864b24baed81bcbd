#ifndef TEXTEDIT_H
#define TEXTEDIT_H

#include "tools/ToolBar.h"

#include <QFont>
#include <QPointer>
#include <QTextEdit>
#include <QVector>

// The board's text input box: a plain text box opened over a text item while it is typed
// into, with its formatting bar floating above. Every change on the bar applies to the
// whole text, so the box always shows one font. The box grows downwards as the text needs
// room and refuses characters that no longer fit.
class TextEdit : public QTextEdit
{
    Q_OBJECT
public:
    // The box of the board's text item being edited, in that item's font.
    explicit TextEdit(QWidget *parent = nullptr);
    TextEdit(const QFont &itemFont, QWidget *parent);
    ~TextEdit() override;

    // The bar shows this font's family, size and style; nothing is emitted.
    void setToolBarFont(const QFont &font);
    // The font the bar was last told to show.
    QFont toolBarFont() const { return m_toolBarFont; }
    void ShowWin();
    void HideWin();
    // The bar 40 pixels above the box's rectangle (corners inclusive; right is not read).
    void placeToolBar(int left, int top, int right, int bottom);
    // Document positions where the box wraps a paragraph onto its next visual line.
    QVector<int> lineBreakPositions() const;

    ToolBar *toolBar() const { return m_toolBar; }
    QFont boxFont() const { return m_font; }

signals:
    void resetTextFont(QFont font);

public slots:
    void setAllFontFamily(const QString &family);
    void setAllFontPointSize(qreal size);
    void setAllFontWeight(int weight);
    void setAllFontItalic(bool italic);
    void setAllFontUnderline(bool underline);
    void resetSize();
    void setGlobeFont();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void applyToAll(const QTextCharFormat &format);
    // True when the character before the cursor was refused.
    bool growOrRefuse();
    void refuseLastCharacter();

    QFont m_font;
    QFont m_toolBarFont;
    QPointer<ToolBar> m_toolBar;
    bool m_resizing = false;
};

// The rectangle the bar takes for a box at left, top and bottom.
QRect toolBarRect(int left, int top, int bottom);
// Keys the box swallows: shortcuts of the board window that must not act while typing.
bool isSwallowedTextKey(int key, Qt::KeyboardModifiers modifiers);

#endif
