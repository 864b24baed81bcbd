#ifndef EQUATIONWIDGET_H
#define EQUATIONWIDGET_H

#include "recognition/MyScriptEngine.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QVector>
#include <QWidget>

class EquationRecognizer;
class QTimer;
class Widget;

// The full-screen equation input over the board: the teacher writes an equation, the
// recogniser turns the waiting strokes into a picture of the formula, a strike-through or
// a scribble over a picture deletes it, and a commit hands every picture with its screen
// position to the board window. The widget's own coordinates are screen coordinates.
class EquationWidget : public QWidget
{
    Q_OBJECT
public:
    explicit EquationWidget(Widget *parent);
    ~EquationWidget() override;

    // One recognition's engine lifetime: false when the engine or an object is missing.
    bool setupEquationEngine();
    void releaseEquationEngine();
    // Deletes the pictures the stroke from corner p1 to p2 strikes or scribbles over.
    bool scratchOut(const QPoint &p1, const QPoint &p2);
    void redraw();
    // The picture of a MathML text in colour: the formula 10 pixels in from each side.
    static QImage renderMathML(const QString &mathML, const QColor &colour);

    EquationRecognizer *recognizeButton() const { return m_recognizer; }
    QTimer *recognitionTimer() const { return m_timer; }
    const QList<QImage> &pictures() const { return m_pictures; }
    const QList<QPoint> &positions() const { return m_positions; }
    const QVector<QList<QPoint>> &strokes() const { return m_strokes; }
    const QList<QRect> &strokeRects() const { return m_strokeRects; }
    const QList<QPoint> &strokePoints() const { return m_points; }
    QRect inkBox() const { return QRect(QPoint(m_inkBox[0], m_inkBox[1]), QPoint(m_inkBox[2], m_inkBox[3])); }
    QColor colour() const { return m_colour; }
    const QPixmap &displayPicture() const { return m_display; }
    // The last recognition's MathML text; empty when it gave none.
    QByteArray lastMathML() const { return m_lastMathML; }

signals:
    void showEquSignal(QList<QImage> &pictures, QList<QPoint> &positions);

public slots:
    void RecogSlot();
    void SendSlot();
    void mSetShowColor(QColor colour);
    void ClearSlot();
    void SetColorSlot(QColor colour);
    void mRecognizeTimeout();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool recorded(const QPoint &p) const;
    void widenStrokeBox(const QPoint &p);
    void freeArrays();
    void failRecognition();
    bool feedStrokes();
    QByteArray writeMathML();

    EquationRecognizer *m_recognizer = nullptr;
    bool m_penDown = false;
    float *m_x = nullptr;
    float *m_y = nullptr;
    QPixmap m_display;
    QPixmap m_background;
    QPixmap m_clean;
    QPoint m_strokeMin;
    QPoint m_strokeMax;
    int m_inkBox[4] = {0, 0, 0, 0};
    QColor m_colour;
    QList<QPoint> m_points;
    QList<QRect> m_strokeRects;
    QList<QPoint> m_positions;
    QList<QImage> m_pictures;
    QVector<QList<QPoint>> m_strokes;
    QTimer *m_timer = nullptr;
    QByteArray m_lastMathML;
};

// The equation recogniser's engine objects, alive during one recognition.
extern voReference EquationRecognizerObject;
extern voReference EquationInkInput;
extern voReference EquationResultTree;

#endif
