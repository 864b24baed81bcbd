#ifndef SHOWRESULTWID_H
#define SHOWRESULTWID_H

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QWidget>

// A frameless transparent box that shows one recognised word over the board. Its mouse
// events go on to the parent, so the board keeps the pen under the box.
class ShowResultWid : public QWidget
{
    Q_OBJECT
public:
    explicit ShowResultWid(QWidget *parent);

    void setPosition(int x, int y);
    void setBoxSize(int w, int h);
    // Hides QWidget::setFont: the text's font, at the box's point size.
    void setFont(const QFont &font);
    void setColor(const QColor &color);
    void setText(const QString &text);
    void showAtPosition();

    // The font the text is drawn with.
    QFont drawFont() const;
    int textPointSize() const { return pointSize; }
    QString resultText() const { return text; }
    // The other readings of the word, one character each.
    void setCandidates(const QString &readings) { candidates = readings; }
    QString candidateText() const { return candidates; }
    QColor textColor() const { return colour; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void handOn(QMouseEvent *event);

    QPoint position;
    QSize boxSize = QSize(-1, -1);
    QFont font;
    QColor colour;
    int pointSize = -1;
    QString text;
    QString candidates;
};

#endif
