#ifndef STROKEMANAGE_H
#define STROKEMANAGE_H

#include "recognition/voim.h"

#include <QRect>
#include <QString>
#include <QVector>
#include <QWidget>

// The handwriting panel's bookkeeping of one recognition cycle: a rectangle per stroke
// sent, and per result its characters, their candidates and rectangles, the newest
// stroke it uses and the word that holds that stroke. A widget only to live with the
// panel; it shows nothing.
class StrokeManage : public QWidget
{
    Q_OBJECT
public:
    explicit StrokeManage(QWidget *parent = nullptr);

    void addStrokeRect(int x1, int y1, int x2, int y2);
    // Takes one result of the library; text is candidate 0 of every item run together.
    void takeResult(const QString &text, voim_Engine *engine, voim_Result *result);
    // The index of a result the last three agree on and not yet shown, else -1.
    int stableResultIndex();
    void clear();

    QVector<QString> currentWords;
    QVector<QVector<QString>> characters;
    QVector<QVector<QString>> candidates;
    QVector<QVector<QRect>> characterRects;
    QVector<int> lastStrokes;
    QVector<QRect> strokeRects;
    QString lastShownWord;
};

// The stable index of a list of current words (oldest first), given the word shown last;
// the word to show next goes to shown. -1 when there is none.
int stableWordIndex(const QVector<QString> &words, QString &shown);

#endif
