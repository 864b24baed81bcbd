/*
 * Opens the equation window as a child of the board window and turns what it commits into board
 * images. The window's signal brings picture and position lists to the slot, which inserts them,
 * drops the window and tells the panel recognition is over. The open window is held in one shared
 * pointer, and null there means none is open.
 */
#include "board/Widget.h"

#include "board/BoardManage.h"
#include "board/QPanel.h"
#include "items/EquationWidget.h"

#include <QMetaType>

// The equation window is deleted late: its own commit signal may still be on the stack.
static void widgetEquationDrop(Widget *owner, EquationWidget *&window)
{
    if (!window)
        return;
    EquationWidget *gone = window;
    // The owner's pointer is cleared before closing, so a slot reached during close() finds no
    // window and returns.
    window = nullptr;
    // Cuts the colour signal from the board window to the closing one, which lives on until the
    // event loop deletes it.
    QObject::disconnect(owner, nullptr, gone, nullptr);
    gone->close();
    gone->deleteLater();
}

void Widget::EquationRecogize(bool open)
{
    if (!open) {
        m_board->setToolMode(106);
        widgetEquationDrop(this, m_equation);
        return;
    }
    // A second opening replaces the first window instead of leaving it over the board.
    widgetEquationDrop(this, m_equation);
    m_equation = new EquationWidget(this);
    qRegisterMetaType<QList<QImage>>("QList<QImage>");
    qRegisterMetaType<QList<QPoint>>("QList<QPoint>");
    connect(m_equation, &EquationWidget::showEquSignal, this, &Widget::ShowEquImageSlot);
    connect(this, &Widget::setColorToRecog, m_equation, &EquationWidget::mSetShowColor);
    m_equation->show();
    // The panel stays within reach above the window.
    if (m_panel)
        m_panel->raise();
}

void Widget::ShowEquImageSlot(QList<QImage> &pictures, QList<QPoint> &positions)
{
    if (!m_equation)
        return;
    // Pictures and positions pair by index; with 3 pictures and 2 positions, two are inserted.
    const int n = qMin(pictures.size(), positions.size());
    for (int i = 0; i < n; ++i)
        m_board->insertImageData(pictures[i], positions[i]);
    widgetEquationDrop(this, m_equation);
    if (m_panel)
        m_panel->finishRecognition();
    update();
}

void Widget::CloseEquWin()
{
    widgetEquationDrop(this, m_equation);
    if (m_panel)
        m_panel->selectDefaultTool();
}

void Widget::mEquToScript()
{
    if (m_equation)
        m_equation->SendSlot();
}

void Widget::mEquToGraph()
{
    if (m_equation)
        m_equation->SendSlot();
}

void Widget::mGraphToEqu()
{
    if (m_panel)
        m_panel->selectDefaultTool();
}

void Widget::mGraphToScript()
{
    if (m_panel)
        m_panel->selectDefaultTool();
}

void Widget::mCloseGraphWin()
{
    if (m_panel)
        m_panel->selectDefaultTool();
}
