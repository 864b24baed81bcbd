/*
 * Asks dlsym for a name among the libraries already loaded globally.
 */
#include "platform/ResidentSymbol.h"

#include <dlfcn.h>

void *residentSymbol(const char *name)
{
    return dlsym(RTLD_DEFAULT, name);
}
