// The board window's handwriting slots: the panel opens over the board, and its committed
// runs of text become rich-text items.
#include "board/Widget.h"

#include "board/BoardManage.h"
#include "board/QPanel.h"
#include "board/ezCanvas.h"
#include "board/ezItemStore.h"
#include "items/CandidateWid.h"
#include "items/HWRMainWin.h"
#include "items/HwrEngine.h"
#include "tools/ShowResultWid.h"

void Widget::OpenRealScriptBoard(bool open)
{
    if (open) {
        // Opening again replaces the reference, as a second press of the button would.
        m_hwr = new HWRMainWin(this);
        connect(m_hwr, &HWRMainWin::mMessage_Signal, this, &Widget::mReceiveMessage);
        if (m_panel)
            connect(m_hwr, &HWRMainWin::mSendCommitEndSignal, m_panel, &QPanel::sltSetComplishBtn);
        connect(this, &Widget::mCommitSignal, this, &Widget::mCommitMainWin,
                Qt::UniqueConnection);
        connect(this, &Widget::setColorToRecog, m_hwr, &HWRMainWin::mSetShowColor);
        m_hwr->show();
        m_hwr->move(0, 0);
        return;
    }
    m_board->setToolMode(BoardManage::RecognitionTools);
    if (!m_hwr)
        return;
    m_hwr->candidateBar()->close();
    m_hwr->close();
    delete m_hwr;
    m_hwr = nullptr;
}

static bool handwritingMayEnd(const HWRMainWin *panel)
{
    // Ink still being written or recognised is not given up.
    return panel && (panel->penState() == HWRMainWin::PenUp || hwrResultFinal);
}

static void closeHandwritingPanel(HWRMainWin *panel)
{
    for (ShowResultWid *word : panel->wordWidgets())
        word->close();
    panel->close();
    delete panel;
}

bool Widget::mCommitMainWin()
{
    if (!handwritingMayEnd(m_hwr))
        return false;
    const int itemsBefore = m_board->store()->items().size();
    m_hwr->mCommitSendMsg();
    HWRMainWin *panel = m_hwr;
    m_hwr = nullptr;
    closeHandwritingPanel(panel);
    // The text just made stays selected under the edit tool the panel goes back to.
    ezPaint *made = m_board->store()->items().size() > itemsBefore ? m_board->store()->selection()
                                                                   : nullptr;
    if (m_panel)
        m_panel->finishRecognition();
    if (made && m_board->store()->items().contains(made)) {
        m_board->store()->setSelection(made);
        m_board->canvas()->setSelectedItem(made);
        m_board->canvas()->redraw(false);
        update();
    }
    return true;
}

void Widget::mCloseMainWin()
{
    if (!handwritingMayEnd(m_hwr))
        return;
    HWRMainWin *panel = m_hwr;
    m_hwr = nullptr;
    closeHandwritingPanel(panel);
    if (m_panel)
        m_panel->selectDefaultTool();
}

void Widget::mReceiveMessage(QVector<QString> texts, QVector<QRect> rects, QVector<QFont> fonts,
                             QVector<QColor> colours)
{
    const int count = qMin(qMin(texts.size(), rects.size()), qMin(fonts.size(), colours.size()));
    for (int i = 0; i < count; ++i) {
        // A run with no characters (a leading space) would be an invisible item.
        if (texts[i].isEmpty())
            continue;
        m_board->insertRecognizedText(texts[i], rects[i], fonts[i], colours[i]);
    }
    m_board->canvas()->redraw(false);
    update();
}

void Widget::mScriptToGraph()
{
    mCommitMainWin();
}

void Widget::mScriptToEqu()
{
    mCommitMainWin();
}
