/*
 * Keeps a set of filters, links their pins and streams one source through them. Run() picks the
 * source and starts the pipeline on its device; each frame then comes back to passFrame(), which
 * walks the pin links to the grabbers and renderers. When the capture ends by itself, onEnded()
 * queues an event code and posts a notice, and the receiver fetches the code with nextEvent().
 * m_source is non-null only around a run, and passFrame() relies on that.
 */
#include "camerapreview/FilterGraph.h"

#include "camerapreview/VideoSurface.h"

#include <QCoreApplication>
#include <QSet>

namespace quadrivo {

QEvent::Type GraphNotifyEvent::type()
{
    return QEvent::Type(QEvent::User + 20);
}

FilterGraph::FilterGraph()
{
    connect(&m_pipeline, &CapturePipeline::frameReady, this, &FilterGraph::passFrame);
    connect(&m_pipeline, &CapturePipeline::ended, this, &FilterGraph::onEnded);
}

FilterGraph::~FilterGraph()
{
    // The capture thread reads a device of one of the filters: it goes first.
    m_pipeline.stop();
    // The surface is a child of the owner widget and may have gone with it; the QPointer is then
    // null and the delete does nothing.
    delete m_surface.data();
    // Filters are shared and can outlive the graph, so they must not keep a pointer to it.
    for (const auto &f : m_filters)
        f->graph = nullptr;
}

bool FilterGraph::AddFilter(const std::shared_ptr<BaseFilter> &filter, const QString &name)
{
    // A filter belongs to one graph at a time; it must be removed from its graph before it can be
    // added again.
    if (!filter || filter->graph)
        return false;
    filter->graph = this;
    filter->name = name;
    m_filters.push_back(filter);
    return true;
}

bool FilterGraph::RemoveFilter(BaseFilter *filter)
{
    for (auto it = m_filters.begin(); it != m_filters.end(); ++it) {
        if (it->get() != filter)
            continue;
        // The pipeline streams from this filter's device, so it has to stop before the filter can
        // go.
        if (filter == m_source)
            Stop();
        for (const auto &pin : filter->pins())
            Disconnect(pin.get());
        // Cleared before the erase, which may drop the last reference and destroy the filter.
        filter->graph = nullptr;
        m_filters.erase(it);
        return true;
    }
    return false;
}

QList<BaseFilter *> FilterGraph::filters() const
{
    QList<BaseFilter *> list;
    for (const auto &f : m_filters)
        list.append(f.get());
    return list;
}

// Links two free pins of the same media kind, an output to an input, on different filters that are
// both in this graph. On refusal neither pin is changed.
bool FilterGraph::Connect(CDXPin *output, CDXPin *input)
{
    if (!output || !input || output->direction != PinDirection::Output
        || input->direction != PinDirection::Input || output->peer || input->peer
        || output->media != input->media || !output->filter || !input->filter
        || output->filter->graph != this || input->filter->graph != this
        || output->filter == input->filter)
        return false;
    output->peer = input;
    input->peer = output;
    return true;
}

bool FilterGraph::Disconnect(CDXPin *pin)
{
    if (!pin || !pin->peer)
        return false;
    // The far end goes first, since it is reached through pin->peer.
    pin->peer->peer = nullptr;
    pin->peer = nullptr;
    return true;
}

// The first filter, in the order they were added, that has a device and a connected video output.
BaseFilter *FilterGraph::connectedSource() const
{
    for (const auto &f : m_filters) {
        if (!f->device())
            continue;
        for (const auto &pin : f->pins())
            if (pin->direction == PinDirection::Output && pin->peer && pin->media == MediaKind::Video)
                return f.get();
    }
    return nullptr;
}

bool FilterGraph::Run()
{
    if (m_pipeline.isRunning())
        return true;
    // Set before the start, because passFrame() drops frames while it is null.
    m_source = connectedSource();
    if (!m_source)
        return true;   // nothing to stream: a graph without a source runs idle
    return m_pipeline.start(m_source->device());
}

void FilterGraph::Stop()
{
    m_pipeline.stop();
    m_source = nullptr;
}

bool FilterGraph::isRunning() const
{
    return m_pipeline.isRunning();
}

void FilterGraph::passFrame(const QImage &frame)
{
    // A frame that is delivered after Stop() or onEnded() finds no source and is dropped.
    if (!m_source)
        return;
    // Down every connection from the source, each filter once.
    QList<BaseFilter *> queue {m_source};
    QSet<BaseFilter *> seen {m_source};
    while (!queue.isEmpty()) {
        BaseFilter *f = queue.takeFirst();
        if (f->filterClass() == FilterClass::ImageGrabber)
            f->lastFrame = frame;
        if (f->filterClass() == FilterClass::VideoRenderer && m_surface)
            m_surface->setFrame(frame);
        for (const auto &pin : f->pins()) {
            if (pin->direction != PinDirection::Output || !pin->peer || pin->media != MediaKind::Video)
                continue;
            BaseFilter *next = pin->peer->filter;
            // Marked when queued, not when handled: if two branches lead to the same renderer, it
            // is queued once. This also ends the walk if the links form a loop.
            if (!seen.contains(next)) {
                seen.insert(next);
                queue.append(next);
            }
        }
    }
}

void FilterGraph::onEnded(int reason)
{
    m_source = nullptr;
    // Queued before the notice is posted, so the receiver finds the code waiting. It is kept even
    // when there is no window to notify.
    m_events.append(reason == CapturePipeline::EndOfStream ? EC_COMPLETE : EC_ERRORABORT);
    if (m_notify)
        QCoreApplication::postEvent(m_notify, new GraphNotifyEvent(m_notifyInstance));
}

void FilterGraph::setOwner(QWidget *owner)
{
    if (owner == m_owner)
        return;
    // Deleting also nulls the QPointer, so a null owner leaves the graph without a surface.
    // Position and visibility are kept in the graph and applied to the next surface.
    delete m_surface.data();
    m_owner = owner;
    if (owner)
        m_surface = new VideoSurface(owner);
    applyWindow();
}

void FilterGraph::setWindowPosition(const QRect &rect)
{
    m_position = rect;
    applyWindow();
}

void FilterGraph::setVisible(bool visible)
{
    m_visible = visible;
    applyWindow();
}

void FilterGraph::applyWindow()
{
    if (!m_surface)
        return;
    m_surface->setGeometry(m_position);
    m_surface->setVisible(m_visible);
}

void FilterGraph::setNotifyWindow(QObject *target, long instance)
{
    m_notify = target;
    m_notifyInstance = instance;
}

bool FilterGraph::nextEvent(long *code)
{
    // On an empty queue *code is left as it was.
    if (m_events.isEmpty())
        return false;
    *code = m_events.takeFirst();
    return true;
}

} // namespace quadrivo
