/*
 * Makes resources linked from a static library reachable under ":/" paths.
 */
#include "main/ProgramResources.h"

#include <QtGlobal>

void registerProgramResources()
{
    Q_INIT_RESOURCE(resources);
    Q_INIT_RESOURCE(translations);
}
