#ifndef QUADRIVO_PINFUNCTIONS_H
#define QUADRIVO_PINFUNCTIONS_H

#include "camerapreview/BaseFilter.h"

namespace quadrivo {

class FilterGraph;

// The first pin of that direction whose name contains text (any pin of that direction
// for an empty text). The filter keeps the pin.
CDXPin *FindPin(const BaseFilter *filter, const QString &text, PinDirection direction);
// The first output of that category.
CDXPin *FindPinByCategory(const BaseFilter *filter, PinCategory category,
                          PinDirection direction = PinDirection::Output);
bool CountPins(const BaseFilter *filter, int *inputs, int *outputs);
bool AllPinsConnected(const BaseFilter *filter);
// Removes every filter downstream of filter from the graph, deepest first.
void RemoveDownstream(FilterGraph *graph, BaseFilter *filter);
// There are no property pages on this system: always false.
bool ShowPropertyPages(const BaseFilter *filter);
bool SameObject(const void *a, const void *b);

} // namespace quadrivo

#endif
