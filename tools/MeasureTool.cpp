#include "tools/MeasureTool.h"

MeasureTool::MeasureTool(int closeCode, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_closeCode(closeCode)
{
}

void MeasureTool::mtoolclose()
{
    close();
    emit mtool_close(m_closeCode);
}
