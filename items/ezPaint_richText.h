#ifndef EZPAINT_RICHTEXT_H
#define EZPAINT_RICHTEXT_H

#include "board/ezPaint.h"

#include <QFont>
#include <QImage>
#include <QPointer>
#include <QSize>

#include <memory>

class Character;

// Formatted text on the board: HTML laid out by a text document and shown as a picture.
// New ones come from the rich-text editor and from recognised handwriting; a text box read
// from a page becomes one.
class ezPaint_richText : public ezPaint
{
public:
    enum : int { TypeCode = 432, TextBoxType = 405, SizedRecordFormat = 770 };

    ezPaint_richText();
    // Laid out at (x, y); a text larger than the maximum in either direction takes both.
    ezPaint_richText(int maxWidth, int maxHeight, int x, int y, const QString &html);
    ezPaint_richText(const ezPaint_richText &other);
    ~ezPaint_richText() override;

    void paint(QPainter *painter, int dx, int dy) override;
    bool creationInput(QEvent *event) override;
    void moveTo(int x, int y) override;
    void setCentre(int x, int y) override;
    void writeTo(QDataStream &out) const override;
    void readFrom(QDataStream &in) override;

    void setTopLeft(int x, int y);
    void setHtml(const QString &html) { m_html = html; }
    QString html() const { return m_html; }
    void fitToDocument(int maxWidth, int maxHeight);
    void updateCentre();
    // The editor's text area for editing the item again: its width, its height + 80.
    QSize editorSize() const;
    // The item's colour and font over the whole text; the item is measured again.
    void applyColorAndFont();
    void setTextStyle(const QColor &colour, const QFont &font);
    QString plainText() const;
    void setStrokePicker(Character *picker);
    void playStrokes();
    // A text box's record: its rectangle, skipped, its text as the content, its base.
    void readTextBoxRecord(QDataStream &in);

    int width() const { return m_width; }
    int height() const { return m_height; }
    QPoint layoutOrigin() const { return m_origin; }
    // The last rendering, null before the first paint.
    const QImage *renderedPicture() const { return m_picture.get(); }
    // How many times the picture was laid out afresh.
    int renderCount() const { return m_renderCount; }

private:
    void render();
    void boundToScreen();

    std::unique_ptr<QImage> m_picture;
    QString m_html;
    QPoint m_origin;
    int m_width = -1;
    int m_height = -1;
    QPointer<Character> m_picker;
    // What the picture shows, to lay it out only when that changed.
    QString m_renderedHtml;
    QSize m_renderedSize;
    int m_renderedWidth = -2;
    QFont m_renderedFont;
    int m_renderCount = 0;
};

// The laid-out size of HTML, whole pixels, without wrapping.
QSize richTextSize(const QString &html);
// That size, or both maxima when it exceeds either.
QSize boundedRichTextSize(const QSize &size, int maxWidth, int maxHeight);

#endif
