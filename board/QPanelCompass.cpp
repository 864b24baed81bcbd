// The tool panel's screen curtains and its compass.
#include "board/QPanel.h"

#include "board/BoardManage.h"
#include "board/Widget.h"
#include "board/ezCanvas.h"
#include "tools/ezToolsMgr.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QToolButton>

namespace {
// The tip is only marked for translation here; tr() translates it when the button is built.
struct CurtainChoice
{
    const char *name;
    const char *tip;
    int code;
};
const CurtainChoice CurtainChoices[] = {
    {"teach_curtain_free", QT_TRANSLATE_NOOP("QPanel", "Free curtain"), ezToolsMgr::FreeCurtain},
    {"teach_curtain_side", QT_TRANSLATE_NOOP("QPanel", "One-sided curtain"),
     ezToolsMgr::OneSidedCurtain},
    {"teach_curtain_block", QT_TRANSLATE_NOOP("QPanel", "Movable curtain"),
     ezToolsMgr::MovableCurtain},
};
const int QPanelCurtainRow = 2;
const int QPanelColumns = 5;
}

void QPanel::buildCurtainsAndCompass(QWidget *page, QGridLayout *grid)
{
    // Cells are counted row by row: 2 * 5 = 10 is the first cell of the third row, so the three
    // curtains take 10, 11 and 12.
    int n = QPanelCurtainRow * QPanelColumns;
    for (const CurtainChoice &c : CurtainChoices) {
        QToolButton *b = addChoice(page, grid, n++, c.name, tr(c.tip));
        const int code = c.code;
        connect(b, &QToolButton::clicked, this, [this, code] { chooseTeachingTool(code); });
    }

    // Made without addChoice, so it stays out of the exclusive choice group and a click on it
    // doesn't trigger the drop connected to that group below.
    m_compassButton = makeButton(QStringLiteral("instrument_compass"), tr("Compass"), true);
    m_compassButton->setParent(page);
    grid->addWidget(m_compassButton, 1, 3);
    connect(m_compassButton, &QToolButton::toggled, this, [this](bool on) {
        BoardManage *board = owner ? owner->board() : nullptr;
        if (!board)
            return;
        if (on) {
            // Not through the panel's exit signal, which would take the button back off.
            if (board->mode() == BoardManage::TeachingToolMode)
                board->exitTools();
            // Must follow exitTools(), so that a teaching tool still running is ended before the
            // compass starts.
            board->useCompass();
        } else if (board->canvas()->compassOverlay()) {
            board->leaveCompass();
        }
        owner->update();
    });
    // Any other tool takes the board from the compass.
    connect(m_choiceGroup, QOverload<QAbstractButton *>::of(&QButtonGroup::buttonClicked), this,
            &QPanel::dropCompassButton);
    // buttonClicked reports user clicks only; checking a tool from code doesn't drop the compass.
    connect(m_toolGroup, QOverload<QAbstractButton *>::of(&QButtonGroup::buttonClicked), this,
            &QPanel::dropCompassButton);
    connect(this, &QPanel::exitTools, this, &QPanel::dropCompassButton);
}

// Unchecks with signals blocked, so the toggled handler and its leaveCompass() don't run; the
// overlay is cleared directly instead. Does nothing when the button is already off.
void QPanel::dropCompassButton()
{
    if (!m_compassButton->isChecked())
        return;
    const bool blocked = m_compassButton->blockSignals(true);
    m_compassButton->setChecked(false);
    m_compassButton->blockSignals(blocked);
    BoardManage *board = owner ? owner->board() : nullptr;
    if (board && board->canvas()->compassOverlay())
        board->canvas()->clearOverlay();
}
