#ifndef PROPERTYLIST_H
#define PROPERTYLIST_H

#include "recognition/voim.h"

// Engine properties as the handwriting library takes them: (name, value) pairs of heap
// copies, ended by a pair whose name is null.
typedef voim_Property *PropertyList;

// Replaces the value of the name or adds the pair; null (with everything freed) when
// storage fails. A null list starts a new one.
PropertyList propertyListSet(PropertyList list, const char *name, const char *value);
void propertyListFree(PropertyList list);

#endif
