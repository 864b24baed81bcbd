#ifndef RICHTEXTEDITWIN_H
#define RICHTEXTEDITWIN_H

#include <QColor>
#include <QMainWindow>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QTextCharFormat>

class MyTextEdit;
class QAction;
class QActionGroup;
class QComboBox;

// The formatted-text editor floating over the board: a new text, a pasted text or a
// rich-text item edited again. The board reads its place, size and HTML when the user
// clicks the board again; the editor itself never touches the board's items.
class RichTextEditWin : public QMainWindow
{
    Q_OBJECT
public:
    explicit RichTextEditWin(QWidget *parent = nullptr);
    ~RichTextEditWin() override;

    void moveTo(int x, int y);
    QPoint position() const { return m_position; }
    // The window's present size, also kept.
    QSize editorSize();
    QString toPlainText() const;
    QString toHtml() const;
    void setHtml(const QString &html);
    void clear();
    void pasteFromClipboard();
    // The window the size of its laid-out text, 80 pixels higher for the tool bar.
    void fitToContent();
    // 1 white on black, 2 black background, 3 black on white, others white background.
    void setBackgroundMode(int mode);
    int backgroundMode() const { return m_backgroundMode; }
    QColor textColour() const { return m_textColour; }

    MyTextEdit *textArea() const { return m_text; }
    QAction *boldAction() const { return m_bold; }
    QAction *italicAction() const { return m_italic; }
    QAction *underlineAction() const { return m_underline; }
    QAction *leftAction() const { return m_left; }
    QAction *centerAction() const { return m_center; }
    QAction *rightAction() const { return m_right; }
    QAction *colorAction() const { return m_color; }
    QComboBox *sizeBox() const { return m_sizeBox; }
    // The resource picture an action shows, as last set.
    static QString iconPath(const QAction *action);

    // True while the editor holds a new text rather than an item being edited again.
    bool creatingNew = false;

public slots:
    void mSlotCurrentCharFormatChanged(const QTextCharFormat &format);
    void mSlotCursorPositionChanged();
    void mSlotTextBold(bool checked = false);
    void mSlotTextItalic(bool checked = false);
    void mSlotTextUnderline(bool checked = false);
    void mSlotTextAlign(QAction *a);
    void mSlotTextColor();
    void mSlotTextFormat(int styleIndex);
    void mSlotTextFamily(const QString &f);
    void mSlotTextSize(const QString &p);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void buildToolBar();
    QAction *makeAction(const QString &theme, const QString &file, const QString &text,
                        const QKeySequence &shortcut);
    void mergeFormat(const QTextCharFormat &format);
    void applyStyle(QAction *action, const QString &theme, const QString &icon,
                    const QTextCharFormat &format);
    void showColour(const QColor &colour);
    void showAlignment(Qt::Alignment alignment);
    void swapAlignmentIcons();

    MyTextEdit *m_text = nullptr;
    QPoint m_position;
    QSize m_size;
    QPoint m_pressOffset;
    bool m_dragging = false;
    QAction *m_bold = nullptr;
    QAction *m_italic = nullptr;
    QAction *m_underline = nullptr;
    QAction *m_color = nullptr;
    QAction *m_left = nullptr;
    QAction *m_center = nullptr;
    QAction *m_right = nullptr;
    QActionGroup *m_alignGroup = nullptr;
    QComboBox *m_sizeBox = nullptr;
    QColor m_textColour;
    int m_backgroundMode = 0;
};

// The icon file of a formatting action, its "_h" form when checked: "textbold.png",
// "textbold_h.png".
QString formatIconFile(const QString &base, bool checked);
// The point size a size-box text asks for; 0 for anything but a positive number.
qreal sizeBoxPoints(const QString &text);

#endif
