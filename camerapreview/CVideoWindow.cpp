/*
 * Ties a widget to a graph, which shows its video there and sends it notifications. Attach or
 * SubclassWindow must come before SetGraph, because SetGraph hands over the window held at that
 * moment and returns early when given the same graph again.
 */
#include "camerapreview/CVideoWindow.h"

#include "camerapreview/CDXGraph.h"

namespace quadrivo {

CVideoWindow::~CVideoWindow()
{
    m_graph = nullptr;
    // The QPointer is null once the widget has been deleted, so the filter is removed from a
    // living widget or not at all.
    if (m_window && m_subclassed)
        m_window->removeEventFilter(this);
}

bool CVideoWindow::Attach(QWidget *window)
{
    // One window at a time: another is accepted after the first has been destroyed.
    if (!window || m_window)
        return false;
    m_window = window;
    return true;
}

bool CVideoWindow::SubclassWindow(QWidget *window)
{
    if (!Attach(window))
        return false;
    m_subclassed = true;
    window->installEventFilter(this);
    return true;
}

void CVideoWindow::SetGraph(CDXGraph *graph)
{
    if (graph == m_graph)
        return;
    if (m_graph) {
        // The old graph lets go of the window before the new one takes it.
        AttachVideoWindow(m_graph, nullptr);
        if (m_graph->builder())
            m_graph->builder()->setNotifyWindow(nullptr, 0);
    }
    m_graph = graph;
    if (m_graph) {
        AttachVideoWindow(m_graph, m_window);
        if (m_graph->builder())
            m_graph->builder()->setNotifyWindow(m_window, 0);
    }
}

long CVideoWindow::OnGraphNotify()
{
    if (m_graph && m_graph->builder())
        m_graph->HandleEvents();
    return 0;
}

bool CVideoWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == GraphNotifyEvent::type()) {
        OnGraphNotify();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace quadrivo
