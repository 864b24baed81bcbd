#ifndef HWRMAINWIN_H
#define HWRMAINWIN_H

#include "items/HwrHandles.h"
#include "items/PropertyList.h"

#include <QColor>
#include <QEvent>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QVector>
#include <QWidget>

#include <vector>

class CandidateWid;
class QTimer;
class ShowResultWid;
class StrokeManage;
class Widget;

// The library's stable result, posted to the panel: its index among the cycle's results.
class HwrResultEvent : public QEvent
{
public:
    enum : int { Type = 1524 };
    explicit HwrResultEvent(int index)
        : QEvent(QEvent::Type(Type)), wParam(index)
    {
    }
    const int wParam;
};

// The full-screen handwriting panel over the board. Strokes go to the handwriting
// library; recognised characters replace the ink as word widgets where it was written; a
// tap on one offers other readings, a line through or a scribble over one deletes it. On
// commit the characters become runs of text handed to the board window.
class HWRMainWin : public QWidget
{
    Q_OBJECT
public:
    enum PenState : int { PenUp = 0, PenDown = 1, PenReleased = 2 };

    explicit HWRMainWin(Widget *board);
    ~HWRMainWin() override;

    int penState() const { return m_penState; }
    const QVector<ShowResultWid *> &wordWidgets() const { return m_words; }
    int shownWords() const { return m_shownWords; }
    CandidateWid *candidateBar() const { return m_candidates; }
    QTimer *recognizeTimer() const { return m_timer; }
    StrokeManage *strokeManage() const { return m_strokes; }
    const HwrHandles &handles() const { return m_handles; }
    int strokeImageCount() const { return int(m_strokeImages.size()); }
    ShowResultWid *selectedWord() const { return m_selected; }
    QFont showFont() const { return m_font; }
    QColor showColor() const { return m_colour; }
    int fontSize() const { return m_fontSize; }
    const QVector<QString> &commitTexts() const { return m_commitTexts; }
    const QVector<QRect> &commitRects() const { return m_commitRects; }
    const QVector<QFont> &commitFonts() const { return m_commitFonts; }
    const QVector<QColor> &commitColors() const { return m_commitColours; }

    // Lays out a result's characters as word widgets (the handling of the posted event).
    void layoutResult(int index);
    // Deletes the word widgets the finished stroke crosses out; true when any went.
    bool scratchOutWords();
    // The stroke in progress, for the deciding steps above.
    void setStroke(const QVector<QPoint> &points);

signals:
    void mMessage_Signal(QVector<QString> texts, QVector<QRect> rects, QVector<QFont> fonts,
                         QVector<QColor> colours);
    void mSendCommitEndSignal(bool done);

public slots:
    void mRecognizeTimeout();
    void mResetShowWidResutStr(int index, QString text);
    void mSelectShowWidSlot(ShowResultWid *word);
    void mCommitSendMsg();
    void mSetShowFont(QString family);
    void mSetShowFontSize(QString size);
    void mSetShowColor(QColor colour);
    void mClearFullSrc();

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void initRecognizer();
    void loadBackground();
    void findPanelWindow();
    bool handleTap(const QPoint &at);
    void renderStrokeImage();
    void redrawStrokeImages();
    void sendStroke();
    void resetInk();
    void dropStrokeImages(int count);
    void takeStableResult(int index);
    void deleteWord(int at);
    int visibleLeadingWords() const;

    Widget *m_board;
    int m_penState = PenUp;
    QVector<ShowResultWid *> m_words;
    PropertyList m_properties = nullptr;
    HwrHandles m_handles;
    CandidateWid *m_candidates = nullptr;
    int m_penWidth = 3;
    QImage m_ink;
    QImage m_background;
    QPoint m_strokeMin;
    QPoint m_strokeMax;
    QVector<QPoint> m_points;
    QVector<QImage> m_strokeImages;
    QVector<QPoint> m_strokeOrigins;
    std::vector<float> m_x;
    std::vector<float> m_y;
    ShowResultWid *m_selected = nullptr;
    int m_shownWords = 0;
    QPoint m_press;
    QFont m_font;
    QColor m_colour;
    int m_fontSize = 0;
    int m_strokesConsumed = 0;
    QVector<QString> m_commitTexts;
    QVector<QFont> m_commitFonts;
    QVector<QRect> m_commitRects;
    QVector<QColor> m_commitColours;
    QTimer *m_timer = nullptr;
    StrokeManage *m_strokes = nullptr;
};

// Deciding steps of the panel, free so they can be checked on their own.

// Whether a pen-down-to-up is a stroke rather than a tap: moved more than 4 pixels
// (Manhattan) or a box of more than 1200 square pixels.
bool hwrIsStroke(const QPoint &press, const QPoint &release, const QRect &box);

// Whether a finished stroke (box corners p1, p2, Manhattan length from first to last
// point) deletes the word in rect on a screen of that size.
bool hwrStrokeDeletesWord(const QPoint &p1, const QPoint &p2, int length, const QRect &rect,
                          const QSize &screen);

// One run of committed text: characters side by side on one line in one font family.
struct HwrWordCell
{
    QString text;
    QRect rect;
    QFont font;
    QColor colour;
};
// The runs the word widgets give, in order (see mCommitSendMsg).
QVector<HwrWordCell> hwrCommitRuns(const QVector<HwrWordCell> &words);

#endif
