#ifndef QUADRIVO_CVIDEOWINDOW_H
#define QUADRIVO_CVIDEOWINDOW_H

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace quadrivo {

class CDXGraph;

// A window that shows a graph's video. Attached, the window keeps its own event
// handling and the graph's notifications are not drained; subclassed, the notifications
// reach OnGraphNotify.
class CVideoWindow : public QObject
{
    Q_OBJECT
public:
    CVideoWindow() = default;
    ~CVideoWindow() override;

    bool Attach(QWidget *window);
    bool SubclassWindow(QWidget *window);
    QWidget *window() const { return m_window; }
    bool isSubclassed() const { return m_subclassed; }

    void SetGraph(CDXGraph *graph);
    CDXGraph *graph() const { return m_graph; }
    long OnGraphNotify();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_window;
    CDXGraph *m_graph = nullptr;
    bool m_subclassed = false;
};

} // namespace quadrivo

#endif
