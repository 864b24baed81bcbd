// The board window's shortcut window, global hot keys and pen colour palette.
#include "board/Widget.h"

#include "board/BoardManage.h"
#include "board/MessageBoxCount.h"
#include "board/QPanel.h"
#include "main/ProgramGlobals.h"
#include "platform/GlobalHotKeys.h"
#include "recording/CloudUpLoad.h"
#include "tools/HotKey.h"
#include "tools/QPenColorLab.h"
#include "tools/jhGui.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDebug>

namespace {
// How far under the tool panel the palette starts its slide out.
const int PaletteSlideIn = 48;
}

// Needs the shortcut window and the palette to exist already. The grabber is created before the
// first renewal because renewHotKeys() uses it at once.
void Widget::setUpHotKeys()
{
    m_globalKeys = new GlobalHotKeys(
        [this](quint32 message, qint64 wParam, qint64 lParam) { winEvent(message, wParam, lParam); },
        this);
    connect(m_hotKey.get(), &HotKey::defaultkey, this, &Widget::renewHotKeys);
    connect(m_penColorLab, &QPenColorLab::sigPenColorParams, this, &Widget::sltPenColorParams);
    renewHotKeys();
}

void Widget::renewHotKeys()
{
    // Earlier grabs go first, so the ids 1 to 3 are free again and a shortcut the user changed
    // stops answering to its old key.
    m_globalKeys->releaseAll();
    const int keys[3] = {m_hotKey->screencapKey, m_hotKey->recordSKey, m_hotKey->recordPKey};
    const int commands[3] = {HotKey::ScreenCap, HotKey::RecordS, HotKey::RecordP};
    for (int i = 0; i < 3; ++i) {
        if (keys[i] == 0)
            continue;
        const QKeySequence &sequence = m_hotKey->shortcut(commands[i]);
        // In a key sequence the first entry holds key and modifiers in one number; the mask keeps
        // the modifiers, while the key itself comes from the stored fields.
        const auto modifiers = Qt::KeyboardModifiers(sequence[0] & int(Qt::KeyboardModifierMask));
        m_globalKeys->grab(i + 1, quint32(keys[i]), modifiers);
    }
}

void Widget::handleHotKey(qint64 lParam)
{
    // A modal dialog must be answered first, so the command is dropped and the dialog shaken to
    // draw the eye.
    if (QWidget *modal = QApplication::activeModalWidget()) {
        QApplication::beep();
        shakeWindow(modal);
        return;
    }
    // The high 16 bits of lParam carry the virtual key and the low 16 the modifiers: 0x00410002
    // gives 0x41.
    const int key = int((lParam >> 16) & 0xFFFF);
    qInfo().noquote() << "[hotkey]" << key;
    // A command without a shortcut holds 0, which no key sends.
    if (key == 0)
        return;
    if (key == m_hotKey->screencapKey) {
        if (m_hotKey->isVisible())
            m_hotKey->on_close_btn_clicked();
        // The board tools stay away while a message box is counted as open.
        if (m_panel && MessageBoxCount == 0)
            m_panel->showBoardTools();
    }
    if (key == m_hotKey->recordSKey)
        m_upLoad->respond_StartAVIRecord();
    if (key == m_hotKey->recordPKey)
        m_upLoad->respond_PauseAVIRecord();
}

void Widget::showShortcutWindow()
{
    const QRect screen(0, 0, ScreenWidth, ScreenHeight);
    QRect place(QPoint(0, 0), m_hotKey->size());
    place.moveCenter(screen.center());
    m_hotKey->move(place.topLeft());
    m_hotKey->show();
    m_hotKey->raise();
    m_hotKey->activateWindow();
}

void Widget::showPenPalette()
{
    // The palette comes out from under the tool panel's left edge, level with its button.
    const int panelX = m_panel ? m_panel->x() : ScreenWidth - QPanel::Width;
    // Centred on the screen unless the panel has a palette button to line up with.
    int y = (ScreenHeight - m_penColorLab->height()) / 2;
    if (m_panel) {
        if (QAbstractButton *b = m_panel->button(QStringLiteral("palette")))
            y = b->mapToGlobal(b->rect().center()).y() - m_penColorLab->height() / 2;
    }
    // Keeps the whole palette on screen: with a height of 300 on a 1080 screen, a y of 850 becomes
    // 780. The inner qMax holds the upper bound at 0 when the palette is taller than the screen.
    y = qBound(0, y, qMax(0, ScreenHeight - m_penColorLab->height()));
    const QPoint target(panelX - m_penColorLab->width(), y);
    // The slide starts 48 pixels right of its target, with that strip overlapping the panel, and
    // ends flush against the panel's left edge.
    m_penColorLab->move(target + QPoint(PaletteSlideIn, 0));
    m_penColorLab->slideIn(target, -1);
}

void Widget::sltPenColorParams(QColor colour)
{
    m_board->setPenColor(colour);
    // The compass draws with its own pen settings, so it is given the board's style after the new
    // colour is in it.
    if (jhGui *compass = m_board->compass())
        compass->setPenParams(m_board->penStyle());
}
