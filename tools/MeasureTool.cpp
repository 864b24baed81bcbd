#include "tools/MeasureTool.h"

#include "main/ProgramGlobals.h"

#include <QCoreApplication>
#include <QMenu>

MeasureTool::MeasureTool(int closeCode, const char *context, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_closeCode(closeCode)
    , m_context(context)
{
    setMouseTracking(true);
}

void MeasureTool::setVisible(bool visible)
{
    // Left unplaced, a frameless window opens at the screen's corner under X; the
    // instrument belongs in the middle of the board the first time.
    if (visible && isWindow() && !testAttribute(Qt::WA_Moved))
        move((ScreenWidth - width()) / 2, (ScreenHeight - height()) / 2);
    QWidget::setVisible(visible);
}

void MeasureTool::setEnableContextMenu(bool enable)
{
    setContextMenuPolicy(enable ? Qt::ActionsContextMenu : Qt::NoContextMenu);
}

void MeasureTool::mtoolclose()
{
    emit mtool_close(m_closeCode);
}

QString MeasureTool::trText(const char *text) const
{
    return QCoreApplication::translate(m_context, text);
}

void MeasureTool::openMenu(const QPoint &globalPos)
{
    if (!actions().isEmpty())
        QMenu::exec(actions(), globalPos, nullptr, this);
}
