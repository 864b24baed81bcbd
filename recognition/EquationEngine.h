#ifndef EQUATIONENGINE_H
#define EQUATIONENGINE_H

#include "recognition/EngineCore.h"

#include <string>

// The equation half of the engine, joined to the entry points.
namespace vorec {

bool isEquationType(int type);
// A new object of an equation type (its input or its recogniser); null with the reason
// noted for any other.
Object *createEquationObject(Engine *e, int type);
// The table of an equation interface, or null.
const void *equationInterface(int id);
// An equation resource read whole; null when bytes are none (reason noted).
Object *loadEquationResource(Engine *e, const std::string &bytes);
bool isEquationResource(const std::string &bytes);
// 152 for an equation recogniser.
bool attachEquationResource(Engine *e, Object *recognizer, Object *resource);

}

#endif
