/*
 * Searches and counts the pins of a filter and takes apart the part of a graph that lies behind
 * it. The searches follow the filter's own pin order and return pointers that the filter still
 * owns. Only RemoveDownstream() changes anything, and it does so through the graph.
 */
#include "camerapreview/PinFunctions.h"

#include "camerapreview/FilterGraph.h"

namespace quadrivo {

CDXPin *FindPin(const BaseFilter *filter, const QString &text, PinDirection direction)
{
    if (!filter)
        return nullptr;
    // The name match is case-sensitive.
    for (const auto &pin : filter->pins())
        if (pin->direction == direction && (text.isEmpty() || pin->name.contains(text)))
            return pin.get();
    return nullptr;
}

CDXPin *FindPinByCategory(const BaseFilter *filter, PinCategory category, PinDirection direction)
{
    if (!filter)
        return nullptr;
    for (const auto &pin : filter->pins())
        if (pin->direction == direction && pin->category == category)
            return pin.get();
    return nullptr;
}

bool CountPins(const BaseFilter *filter, int *inputs, int *outputs)
{
    if (!filter)
        return false;
    *inputs = 0;
    *outputs = 0;
    for (const auto &pin : filter->pins())
        ++(pin->direction == PinDirection::Input ? *inputs : *outputs);
    return true;
}

// A filter without pins counts as fully connected; a null filter does not.
bool AllPinsConnected(const BaseFilter *filter)
{
    if (!filter)
        return false;
    for (const auto &pin : filter->pins())
        if (!pin->peer)
            return false;
    return true;
}

void RemoveDownstream(FilterGraph *graph, BaseFilter *filter)
{
    if (!graph || !filter)
        return;
    for (const auto &pin : filter->pins()) {
        CDXPin *peer = pin->peer;
        // Only links from an output to another filter's input are followed, so filters upstream
        // stay.
        if (!peer || peer->direction != PinDirection::Input || peer->filter == filter)
            continue;
        BaseFilter *next = peer->filter;
        // Goes deeper first, while the links of next are still there to follow; RemoveFilter()
        // cuts them and may destroy next. For A to B to C, a call on A removes C, then B, and
        // keeps A.
        RemoveDownstream(graph, next);
        graph->Disconnect(pin.get());
        graph->RemoveFilter(next);
    }
}

bool ShowPropertyPages(const BaseFilter *)
{
    return false;
}

bool SameObject(const void *a, const void *b)
{
    return a == b;
}

} // namespace quadrivo
