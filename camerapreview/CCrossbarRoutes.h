#ifndef QUADRIVO_CCROSSBARROUTES_H
#define QUADRIVO_CCROSSBARROUTES_H

#include "camerapreview/BaseFilter.h"
#include "camerapreview/CNodeList.h"

#include <QList>
#include <QString>

#include <memory>

namespace quadrivo {

// Result codes of the routing calls.
enum : long {
    S_OK = 0,
    S_FALSE = 1,
    E_POINTER = long(0x80004003),
    E_FAIL = long(0x80004005),
    E_OUTOFMEMORY = long(0x8007000E),
};

constexpr int ConnectorVideoDecoder = 12;

// One switch on a route. A V4L2 device is its own single crossbar: its inputs
// (VIDIOC_ENUMINPUT) are the crossbar's inputs, selecting one is VIDIOC_S_INPUT.
struct RouteStep
{
    RouteStep *upstream = nullptr;
    RouteStep *downstream = nullptr;
    int videoInputIndex = 0;
    int videoOutputIndex = 0;
    int audioInputIndex = -1;
    int audioOutputIndex = -1;
    std::shared_ptr<BaseFilter> crossbar;   // keeps the device while the route is kept
    int inputConnectorType = 0;
    int outputConnectorType = 0;
    int depth = 0;
};

QString ConnectorName(int type);
// The connector type of a device input from its kind and name; 0 when nothing fits.
int ConnectorTypeOf(bool tuner, const QString &name);
// One single-step route per input when a device has more than one; none otherwise.
QList<RouteStep> RoutesFromInputs(const QList<V4l2Input> &inputs);

class CCrossbarRoutes
{
public:
    // start: the capture filter's analog video input.
    CCrossbarRoutes(CDXPin *start, long *result);
    ~CCrossbarRoutes();
    CCrossbarRoutes(const CCrossbarRoutes &) = delete;
    CCrossbarRoutes &operator=(const CCrossbarRoutes &) = delete;

    int RouteCount() const;
    long RouteInputType(int index, int *type) const;
    long RouteInputName(int index, QString *name) const;
    long SelectRoute(int index);
    int selectedRoute() const { return m_selected; }
    void ClearRoutes();

private:
    struct Route;
    Route *routeAt(int index) const;
    long CollectRoutes(CDXPin *input);

    CDXPin *m_start;
    std::unique_ptr<CNodeList> m_routes;
    int m_selected = 0;
};

} // namespace quadrivo

#endif
