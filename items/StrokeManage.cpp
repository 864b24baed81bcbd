/*
 * Keeps the results of one recognition cycle in parallel lists, one entry per result, and picks
 * from them a word steady enough to show. Stroke rectangles must be added before a result that
 * uses them arrives, because takeResult turns the library's stroke indices into positions in that
 * list. stableResultIndex then compares the words of the last three results, and the index it
 * returns fits every per-result list. clear() starts the next cycle with stroke numbering back at
 * zero.
 */
#include "items/StrokeManage.h"

#include "items/HwrEngine.h"

#include <QRegularExpression>

#include <algorithm>
#include <cstdlib>

StrokeManage::StrokeManage(QWidget *parent)
    : QWidget(parent)
{
    hide();
}

void StrokeManage::addStrokeRect(int x1, int y1, int x2, int y2)
{
    // Both corners belong to the rectangle, so a dot with equal corners is 1 by 1 and still counts
    // as valid in takeResult.
    strokeRects.append(QRect(QPoint(x1, y1), QPoint(x2, y2)));
}

void StrokeManage::clear()
{
    currentWords.clear();
    characters.clear();
    candidates.clear();
    characterRects.clear();
    lastStrokes.clear();
    strokeRects.clear();
    // Forgetting the shown word lets the next cycle report the same word again.
    lastShownWord.clear();
}

namespace {

QString strokeManageLabels(voim_Engine *engine, voim_Result *result, int item)
{
    char *labels = hwrCandidateLabels(engine, result, item);
    const QString text = QString::fromUtf8(labels ? labels : "");
    std::free(labels);
    return text;
}
}

void StrokeManage::takeResult(const QString &text, voim_Engine *engine, voim_Result *result)
{
    const QStringList words = text.split(QRegularExpression(QStringLiteral("\\s+")));
    QVector<QString> chars;
    QVector<QString> cands;
    QVector<QRect> rects;
    int newest = -1;
    int newestWord = 0;
    // Items count separators as well as characters: for "ab c", a and b are items 0 and 1, the
    // space is 2 and c is 3.
    int item = 0;
    // The library's indices count only as far as the strokes this panel sent.
    auto strokesOf = [&](int i, int *last) {
        const int first = voim_getItemInkElementFirstStroke(engine, result, i, 0);
        *last = voim_getItemInkElementLastStroke(engine, result, i, 0);
        // A range that is empty or beyond the recorded strokes gives an invalid rectangle, and the
        // caller then drops that character.
        if (first < 0 || *last < first || *last >= strokeRects.size())
            return QRect();
        QRect box;
        for (int s = first; s <= *last; ++s)
            box = box.united(strokeRects[s]);
        return box;
    };
    for (int k = 0; k < words.size(); ++k) {
        for (const QChar c : words[k]) {
            int last = -1;
            const QRect box = strokesOf(item, &last);
            if (box.isValid()) {
                chars.append(QString(c));
                cands.append(strokeManageLabels(engine, result, item));
                rects.append(box);
                // The word being written is the one with the newest stroke, not the last in the
                // text: a dot added late to the first word makes that word current.
                if (last > newest) {
                    newest = last;
                    newestWord = k;
                }
            }
            // Counted for a dropped character too, or later characters would be matched with the
            // wrong item.
            ++item;
        }
        if (k + 1 < words.size() && item < text.size()) {
            int last = -1;
            strokesOf(item, &last);
            if (last < strokeRects.size())
                newest = std::max(newest, last);
            chars.append(QString(text[item]));
            cands.append(strokeManageLabels(engine, result, item));
            // A separator gets an empty rectangle so that the three lists stay the same length.
            rects.append(QRect());
            ++item;
        }
    }
    characters.append(chars);
    candidates.append(cands);
    characterRects.append(rects);
    lastStrokes.append(newest);
    currentWords.append(newestWord < words.size() ? words[newestWord] : QString());
}

// Stable means that the last three words agree over the length of the shortest, which is then
// shown. After "he", "hel", "help" the common head is "he", and the result is the index of the
// first of the three.
int stableWordIndex(const QVector<QString> &words, QString &shown)
{
    const int count = words.size();
    if (count < 3)
        return -1;
    const QString &w1 = words[count - 3];
    const QString &w2 = words[count - 2];
    const QString &w3 = words[count - 1];
    const int n = std::min({w1.size(), w2.size(), w3.size()});
    const QString head = w1.left(n);
    if (w2.left(n) != head || w3.left(n) != head || head == shown)
        return -1;
    // Newest first, so that among words of the shortest length the latest result is chosen.
    const QString *tried[3] = {&w3, &w2, &w1};
    for (int t = 0; t < 3; ++t) {
        if (tried[t]->size() == n) {
            shown = *tried[t];
            return count - 1 - t;
        }
    }
    return -1;
}

int StrokeManage::stableResultIndex()
{
    // This also records the word as shown, so asking again without a new result gives -1.
    return stableWordIndex(currentWords, lastShownWord);
}
