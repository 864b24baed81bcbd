/*
 * Turns the inputs of a capture device into a list of selectable routes and switches the device
 * between them. The constructor follows the start pin to its filter and device and stores one
 * heap-allocated Route per input; the list holds bare pointers, so this class deletes them. Names,
 * types and selection find their route by list position through routeAt, and a position out of
 * range gives E_FAIL.
 */
#include "camerapreview/CCrossbarRoutes.h"

#include <vector>

namespace quadrivo {

struct CCrossbarRoutes::Route
{
    std::vector<RouteStep> steps;
};

QString ConnectorName(int type)
{
    switch (type) {
    case 1: return QStringLiteral("Video Tuner");
    case 2: return QStringLiteral("Video Composite");
    case 3: return QStringLiteral("Video SVideo");
    case 4: return QStringLiteral("Video RGB");
    case 5: return QStringLiteral("Video YRYBY");
    case 6: return QStringLiteral("Video SerialDigital");
    case 7: return QStringLiteral("Video ParallelDigital");
    case 8: return QStringLiteral("Video SCSI");
    case 9: return QStringLiteral("Video AUX");
    case 10: return QStringLiteral("Video 1394");
    case 11: return QStringLiteral("Video USB");
    case 12: return QStringLiteral("Video Decoder");
    case 13: return QStringLiteral("Video Encoder");
    case 4096: return QStringLiteral("Audio Tuner");
    case 4097: return QStringLiteral("Audio Line");
    case 4098: return QStringLiteral("Audio Mic");
    case 4099: return QStringLiteral("Audio AESDigital");
    case 4100: return QStringLiteral("Audio SPDIFDigital");
    case 4101: return QStringLiteral("Audio SCSI");
    case 4102: return QStringLiteral("Audio AUX");
    case 4103: return QStringLiteral("Audio 1394");
    case 4104: return QStringLiteral("Audio USB");
    case 4105: return QStringLiteral("Audio Decoder");
    default: return QStringLiteral("Unknown");
    }
}

// The tuner flag wins over the name. Otherwise the first table word found in the lower-cased name
// decides, so row order matters: "USB Composite" gives 2, because composite stands before usb.
int ConnectorTypeOf(bool tuner, const QString &name)
{
    if (tuner)
        return 1;
    struct Word { const char *text; int type; };
    // Drivers name their inputs freely; the common words, most specific first.
    static const Word words[] = {
        {"s-video", 3}, {"svideo", 3}, {"s video", 3}, {"composite", 2}, {"cvbs", 2},
        {"component", 5}, {"ypbpr", 5}, {"yryby", 5}, {"rgb", 4}, {"sdi", 6},
        {"serial", 6}, {"parallel", 7}, {"scsi", 8}, {"aux", 9}, {"1394", 10},
        {"firewire", 10}, {"usb", 11}, {"tuner", 1}, {"television", 1},
    };
    const QString lower = name.toLower();
    for (const Word &w : words)
        if (lower.contains(QLatin1String(w.text)))
            return w.type;
    return 0;
}

QList<RouteStep> RoutesFromInputs(const QList<V4l2Input> &inputs)
{
    QList<RouteStep> routes;
    // With fewer than two inputs there is nothing to switch, so a camera with one input has no
    // routes.
    if (inputs.size() < 2)
        return routes;
    for (const V4l2Input &input : inputs) {
        RouteStep step;
        // setInput needs the device's own number, while callers pass the route's position in the
        // list.
        step.videoInputIndex = input.index;
        step.inputConnectorType = ConnectorTypeOf(input.tuner, input.name);
        step.outputConnectorType = ConnectorVideoDecoder;
        routes.append(step);
    }
    return routes;
}

CCrossbarRoutes::CCrossbarRoutes(CDXPin *start, long *result)
    : m_start(start), m_routes(new CNodeList("RoutingList", 5))
{
    // A failure leaves an empty list, so the object can still be asked for its count.
    const long r = CollectRoutes(start);
    if (result)
        *result = r;
}

CCrossbarRoutes::~CCrossbarRoutes()
{
    ClearRoutes();
}

long CCrossbarRoutes::CollectRoutes(CDXPin *input)
{
    if (!input || !input->filter)
        return E_POINTER;
    BaseFilter *filter = input->filter;
    if (!filter->device())
        return E_FAIL;
    for (const RouteStep &found : RoutesFromInputs(filter->device()->inputs())) {
        auto *route = new Route;
        route->steps.push_back(found);
        route->steps.back().crossbar = filter->shared_from_this();
        m_routes->AddTail(route);
    }
    return S_OK;
}

CCrossbarRoutes::Route *CCrossbarRoutes::routeAt(int index) const
{
    if (index < 0 || index >= RouteCount())
        return nullptr;
    // Walks from the head: index 2 takes three GetNext calls, and the last one returns the wanted
    // element.
    CNodeList::POSITION pos = m_routes->GetHeadPosition();
    void *element = nullptr;
    for (int i = 0; i <= index; ++i)
        element = m_routes->GetNext(pos);
    return static_cast<Route *>(element);
}

int CCrossbarRoutes::RouteCount() const
{
    return m_routes ? m_routes->GetCount() : 0;
}

long CCrossbarRoutes::RouteInputType(int index, int *type) const
{
    const Route *route = routeAt(index);
    // front() below is valid because CollectRoutes puts a step into a route before listing it.
    if (!route || !type)
        return E_FAIL;
    *type = route->steps.front().inputConnectorType;
    return S_OK;
}

long CCrossbarRoutes::RouteInputName(int index, QString *name) const
{
    int type = 0;
    if (!name || RouteInputType(index, &type) != S_OK)
        return E_FAIL;
    *name = ConnectorName(type);
    return S_OK;
}

long CCrossbarRoutes::SelectRoute(int index)
{
    const Route *route = routeAt(index);
    if (!route)
        return E_FAIL;
    // Stays E_FAIL unless a step reaches a device that accepts the input; the last step decides.
    long result = E_FAIL;
    for (const RouteStep &step : route->steps) {
        CaptureDevice *device = step.crossbar ? step.crossbar->device() : nullptr;
        result = device && device->setInput(step.videoInputIndex) ? S_OK : E_FAIL;
    }
    m_selected = index;
    return result;
}

void CCrossbarRoutes::ClearRoutes()
{
    // RemoveHead gives back an untyped pointer; the cast is needed so that Route's destructor runs
    // and drops the shared filter references. On an empty list the loop does nothing, so the
    // method can be called again.
    while (m_routes && m_routes->GetCount() > 0)
        delete static_cast<Route *>(m_routes->RemoveHead());
}

} // namespace quadrivo
