#ifndef QUADRIVO_FILTERGRAPH_H
#define QUADRIVO_FILTERGRAPH_H

#include "camerapreview/BaseFilter.h"
#include "camerapreview/CapturePipeline.h"
#include "camerapreview/VideoSurface.h"

#include <QEvent>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>

#include <memory>

namespace quadrivo {

// Graph event codes.
enum GraphEvent : long { EC_COMPLETE = 1, EC_USERABORT = 2, EC_ERRORABORT = 3 };

// Posted to the notification window when an event waits in the graph's queue.
class GraphNotifyEvent : public QEvent
{
public:
    static QEvent::Type type();   // QEvent::User + 20
    explicit GraphNotifyEvent(long instance) : QEvent(type()), instance(instance) {}
    long instance;
};

// A set of filters and the connections between their pins. Running it streams the
// connected capture filter's device on one capture thread and passes every frame down
// the connections: the grabber keeps it, the video renderer shows it in the owner window.
class FilterGraph : public QObject
{
    Q_OBJECT
public:
    FilterGraph();
    ~FilterGraph() override;

    bool AddFilter(const std::shared_ptr<BaseFilter> &filter, const QString &name);
    bool RemoveFilter(BaseFilter *filter);   // disconnects its pins first
    QList<BaseFilter *> filters() const;

    bool Connect(CDXPin *output, CDXPin *input);
    bool Disconnect(CDXPin *pin);            // both ends

    bool Run();
    void Stop();
    bool isRunning() const;
    CapturePipeline &pipeline() { return m_pipeline; }

    // The video window of the graph.
    void setOwner(QWidget *owner);
    QWidget *owner() const { return m_owner; }
    void setWindowPosition(const QRect &rect);
    void setVisible(bool visible);
    bool isVisible() const { return m_visible; }
    VideoSurface *surface() const { return m_surface; }

    // Event notification and queue.
    void setNotifyWindow(QObject *target, long instance);
    QObject *notifyWindow() const { return m_notify; }
    bool nextEvent(long *code);

private:
    void passFrame(const QImage &frame);
    void onEnded(int reason);
    BaseFilter *connectedSource() const;
    void applyWindow();

    std::vector<std::shared_ptr<BaseFilter>> m_filters;
    CapturePipeline m_pipeline;
    BaseFilter *m_source = nullptr;
    QPointer<QWidget> m_owner;
    QPointer<VideoSurface> m_surface;
    QRect m_position;
    bool m_visible = true;
    QPointer<QObject> m_notify;
    long m_notifyInstance = 0;
    QList<long> m_events;
};

} // namespace quadrivo

#endif
