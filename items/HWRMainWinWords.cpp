// The handwriting panel's word widgets: layout of a result, deleting by strike-through or
// scribble, candidates, and the commit into runs of text.
#include "items/HWRMainWin.h"

#include "board/BoardManage.h"
#include "board/Widget.h"
#include "items/CandidateWid.h"
#include "items/StrokeManage.h"
#include "items/HwrEngine.h"
#include "main/ProgramGlobals.h"
#include "tools/ShowResultWid.h"

#include <QFontMetrics>

// Keeps the panel's words in one list: the first m_shownWords are settled, and each result of the
// running cycle overwrites the widgets behind them until the timeout settles those too.
// layoutResult reuses or adds widgets for a result, placing each character of a line after the
// measured width of the one before. A crossing stroke deletes words, which shifts the indexes
// behind them. A tap opens the candidate bar, and commit joins neighbouring settled words into
// runs of text for the board.
void HWRMainWin::layoutResult(int index)
{
    if (index < 0 || index >= m_strokes->characters.size())
        return;
    const QVector<QString> &chars = m_strokes->characters[index];
    const QVector<QString> &cands = m_strokes->candidates[index];
    const QVector<QRect> &rects = m_strokes->characterRects[index];
    const int n = chars.size();
    const int oldCount = m_words.size();
    while (m_words.size() < m_shownWords + n)
        m_words.append(new ShowResultWid(this));

    const int side = m_fontSize * 4 / 3;
    QFont font = m_font;
    // Integer division both ways can lose a point: 24 gives 32 and then 24 again, but 10 gives 13
    // and then 9.
    font.setPointSize(qMax(1, side * 3 / 4));
    const QFontMetrics metrics(font);
    QPoint runStart;
    int runFirst = 0;
    for (int i = 0; i < n; ++i) {
        const bool lineBreak = chars[i].startsWith(QLatin1Char('\n'));
        const bool afterBreak = i > 0 && chars[i - 1].startsWith(QLatin1Char('\n'));
        if (i == 0 || lineBreak || afterBreak) {
            runFirst = i;
            runStart = rects[i].isEmpty() ? QPoint(0, 0) : rects[i].topLeft();
        }
        const QPoint cell(runStart.x() + (i - runFirst) * side, runStart.y());
        ShowResultWid *w = m_words[m_shownWords + i];
        w->setText(chars[i]);
        QPoint at = cell;
        if (!(i == 0 || lineBreak || afterBreak)) {
            ShowResultWid *previous = m_words[m_shownWords + i - 1];
            at = QPoint(previous->x() + metrics.horizontalAdvance(previous->resultText()), cell.y());
        }
        w->setPosition(at.x(), at.y());
        // Placed now, so the next character can follow on from it.
        w->move(at);
        const QSize size = metrics.size(Qt::TextSingleLine, chars[i]);
        w->setBoxSize(size.width(), size.height());
        w->setFont(font);
        w->setColor(m_colour);
        w->setCandidates(i < cands.size() ? cands[i] : QString());
    }
    for (int i = 0; i < n; ++i)
        m_words[m_shownWords + i]->showAtPosition();
    // Widgets added above are all in use, so only the old ones can be left over from a longer
    // result.
    for (int i = m_shownWords + n; i < oldCount; ++i)
        m_words[i]->hide();
}

bool hwrStrokeDeletesWord(const QPoint &p1, const QPoint &p2, int length, const QRect &rect,
                          const QSize &screen)
{
    // In floating point a vertical stroke gives an infinite slope, which fails the test below,
    // instead of a division error.
    const float slope = float(p2.y() - p1.y()) / float(p2.x() - p1.x());
    const QRect crossed = rect.intersected(QRect(p1, p2));
    const int area = crossed.isEmpty() ? 0 : crossed.width() * crossed.height();
    const int left = qMax(rect.left() + 5, 5);
    const int right = qMin(rect.right() - 5, screen.width() - 5);
    const int top = qMax(rect.top() + 5, 5);
    const int bottom = qMin(rect.bottom() - 5, screen.height() - 5);
    // A strike-through has to span the word less 5 pixels at each side and keep within its height
    // less the same. For a word at x 100 to 199 and y 50 to 99, a stroke box from (90, 70) to
    // (210, 78) has slope 8 / 120 = 0.07 and deletes it; ending at y 90 gives 0.17 and does not.
    if (p1.x() <= left && p2.x() >= right && p1.y() >= top && p2.y() <= bottom)
        return slope >= -0.13f && slope <= 0.13f && area > 0;
    // A scribble ends near its start, and its box covers more than 55 per cent of the word.
    if (length <= 46)
        return area > int(rect.width() * 0.55 * rect.height());
    return false;
}

bool HWRMainWin::scratchOutWords()
{
    if (!hwrResultFinal || m_words.isEmpty() || m_points.isEmpty() || m_strokeMin == m_strokeMax)
        return false;
    // These are box corners, not pen positions, so the direction of drawing does not matter.
    const QPoint p1 = mapToGlobal(m_strokeMin);
    const QPoint p2 = mapToGlobal(m_strokeMax);
    const int length = (m_points.last() - m_points.first()).manhattanLength();
    const QSize screen(ScreenWidth, ScreenHeight);
    bool deleted = false;
    // From the back, because deleteWord takes the entry out of the list.
    for (int i = m_words.size() - 1; i >= 0; --i) {
        if (!hwrStrokeDeletesWord(p1, p2, length, m_words[i]->geometry(), screen))
            continue;
        deleteWord(i);
        deleted = true;
    }
    return deleted;
}

void HWRMainWin::deleteWord(int at)
{
    ShowResultWid *w = m_words[at];
    // A selection left pointing at the deleted widget would be used when the next word is
    // selected.
    if (w == m_selected) {
        m_candidates->hide();
        m_selected = nullptr;
    }
    m_words.remove(at);
    w->close();
    delete w;
}

void HWRMainWin::mResetShowWidResutStr(int index, QString text)
{
    if (index < 0 || index >= m_words.size())
        return;
    ShowResultWid *w = m_words[index];
    w->setText(text);
    w->resize(QFontMetrics(w->drawFont()).size(Qt::TextSingleLine, text));
}

void HWRMainWin::mSelectShowWidSlot(ShowResultWid *word)
{
    if (m_selected && m_selected != word)
        m_selected->setWindowOpacity(1.0);
    m_selected = word;
    const QString cands = word ? word->candidateText() : QString();
    if (!word || cands.isEmpty() || cands == QLatin1String(" ") || cands == QLatin1String("\n")) {
        m_candidates->hide();
        return;
    }
    word->setWindowOpacity(0.5);
    const int n = m_candidates->setCandidates(cands);
    m_candidates->setIndex(m_words.indexOf(word));
    m_candidates->showButtons(n);
    // Keeps the bar on the screen: at width 1920 a word at x 1800 puts it at 1780. Too close to
    // the bottom, it goes above the word.
    const int x = word->x() + 140 > ScreenWidth ? ScreenWidth - 140 : word->x();
    const int below = word->y() + word->height();
    const int y = below + 35 > ScreenHeight ? word->y() - 35 : below;
    m_candidates->move(x, y);
    m_candidates->show();
}

// A word that begins with a line break or space ends the run and is itself dropped. Two breaks in
// a row, or an empty list, give a run with empty text.
QVector<HwrWordCell> hwrCommitRuns(const QVector<HwrWordCell> &words)
{
    QVector<HwrWordCell> runs;
    HwrWordCell run;
    int left = 0, top = 0, right = -1, bottom = -1;
    auto close = [&] {
        right = left + QFontMetrics(run.font).horizontalAdvance(run.text) - 1;
        run.rect = QRect(QPoint(left, top), QPoint(right, bottom));
        runs.append(run);
        run = HwrWordCell();
        left = top = 0;
        right = bottom = -1;
    };
    auto start = [&](const HwrWordCell &w) {
        left = w.rect.left();
        top = w.rect.top();
        right = w.rect.right();
        bottom = w.rect.bottom();
        run.font = w.font;
        run.colour = w.colour;
    };
    for (const HwrWordCell &w : words) {
        if (w.text.startsWith(QLatin1Char('\n')) || w.text.startsWith(QLatin1Char(' '))) {
            close();
            continue;
        }
        if (run.text.isEmpty()) {
            start(w);
        } else if (w.rect.top() == top && w.rect.left() == right + 1
                   && w.font.family() == run.font.family()) {
            // The right edge has to follow each word, as the next joins only at right + 1: a run
            // from 100 with width 32 ends at 131, so the next must start at 132.
            right += w.rect.width();
            bottom = top + w.rect.height() - 1;
            run.font = w.font;
            run.colour = w.colour;
        } else {
            close();
            start(w);
        }
        run.text += w.text;
    }
    close();
    return runs;
}

void HWRMainWin::mCommitSendMsg()
{
    m_commitTexts.clear();
    m_commitFonts.clear();
    m_commitRects.clear();
    m_commitColours.clear();
    QVector<HwrWordCell> words;
    // Words of a cycle still being recognised stay out; the second bound covers a list shortened
    // by deletions.
    for (int i = 0; i < m_shownWords && i < m_words.size(); ++i) {
        ShowResultWid *w = m_words[i];
        words.append({w->resultText(), w->geometry(), w->drawFont(), w->textColor()});
    }
    for (const HwrWordCell &run : hwrCommitRuns(words)) {
        m_commitTexts.append(run.text);
        m_commitRects.append(run.rect);
        m_commitFonts.append(run.font);
        m_commitColours.append(run.colour);
    }
    emit mMessage_Signal(m_commitTexts, m_commitRects, m_commitFonts, m_commitColours);
}

void HWRMainWin::mSetShowFont(QString family)
{
    m_font.setFamily(family);
    if (BoardManage *controller = m_board ? m_board->board() : nullptr) {
        QFont text = controller->textFont();
        text.setFamily(family);
        controller->setTextFont(text);
    }
    update();
}

void HWRMainWin::mSetShowFontSize(QString size)
{
    // toInt gives 0 for text that is not a number; the board's font then keeps its size.
    m_fontSize = size.toInt();
    if (BoardManage *controller = m_board ? m_board->board() : nullptr) {
        QFont text = controller->textFont();
        if (m_fontSize > 0)
            text.setPointSize(m_fontSize);
        controller->setTextFont(text);
    }
}

void HWRMainWin::mSetShowColor(QColor colour)
{
    m_colour = colour;
}

void HWRMainWin::mClearFullSrc()
{
    if (!hwrResultFinal)
        return;
    for (ShowResultWid *w : qAsConst(m_words)) {
        // The pointers in m_words dangle from here until the list is cleared below, and so does
        // m_selected if a word was selected.
        w->close();
        delete w;
    }
    m_candidates->close();
    m_selected = nullptr;
    m_shownWords = 0;
    m_strokesConsumed = 0;
    m_words.clear();
    m_ink = m_background;
    m_strokeImages.clear();
    m_strokeOrigins.clear();
    update();
}
