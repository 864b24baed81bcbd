#ifndef TEXTINPUT_H
#define TEXTINPUT_H

#include "board/ezPaint.h"

#include <QPointer>
#include <QStringList>

class TextEdit;
struct ToolContext;

// The plain text box of the board. A dragged rectangle opens the board's text input box
// over it; the next release on the board takes the typed text, with a line feed wherever
// the box wrapped a line, and the item draws the lines itself in its font and colour.
class TextInput : public ezPaint
{
public:
    enum : int { TypeCode = 405, Tool = 215 };
    enum State : int { Idle = 0, Dragging = 1, EditingAgain = 2 };

    // A box pressed at (x, y) with the text tool; it types into the context's text box.
    TextInput(const PenStyle &style, const ToolContext &context, int x, int y);
    TextInput();
    TextInput(const TextInput &other);
    // Hides and clears a text box still open on the item.
    ~TextInput() override;

    void paint(QPainter *painter, int dx, int dy) override;
    void paintReplay(QPainter *painter, QPixmap *target, const QPoint &offset) override;
    bool creationInput(QEvent *event) override;
    void moveTo(int x, int y) override;
    void setCentre(int x, int y) override;
    void writeTo(QDataStream &out) const override;
    void readFrom(QDataStream &in) override;

    // Edits a complete box again with the context's text box; index is its place in the
    // drawing order, kept in the edit's record.
    void startEditing(const ToolContext &context, int index);
    void fitRect();
    // Takes the text box's text into the item; false while the box is empty or composing.
    bool finishEditing();
    void setText(const QString &text);

    QString text() const { return m_text; }
    QRect textRect() const { return m_textRect; }
    void setTextRect(const QRect &rect) { m_textRect = rect; }
    int state() const { return m_state; }
    TextEdit *editor() const { return m_editor; }
    QPoint viewOffset() const { return m_viewOffset; }

private:
    void openEditor(const QRect &geometry);
    void closeEditor();
    void drawText(QPainter *painter) const;
    bool editorShown() const;

    QString m_text;
    QRect m_textRect;
    QPoint m_viewOffset;
    qint32 m_state = Idle;
    // The controller deletes the box when the editing ends; the item must not outlive it
    // holding a dangling pointer.
    QPointer<TextEdit> m_editor;
    QPointer<QWidget> m_panel;
    bool m_panelHidden = false;
};

// A box's text as the lines it draws: split at line feeds (empty lines kept), then at
// Unicode line separators.
QStringList textBoxLines(const QString &text);
// The editor's text with a line feed inserted at each wrap position, runs of line feeds
// then folded into one.
QString wrappedBoxText(const QString &plain, const QVector<int> &wraps);
// The text rectangle bounded as a box must be: at least w + 72 by 5h, at most the screen
// less 100, moved back onto a screen of width by height.
QRect fittedTextRect(const QRect &rect, int sixSpaces, int xHeight, int width, int height);

#endif
