#ifndef XTESTLIBRARY_H
#define XTESTLIBRARY_H

#include <QString>

struct _XDisplay;

// X's test extension types keys into other programs, which only the mouse input panel's
// page keys do. The program does not link it: the first key sent loads the library and
// it stays loaded. Where it cannot be loaded, entries() is null, the reason is logged
// once, and no key is sent.
namespace XTestLibrary {

// X's own headers stay out: their macros (Bool, None) break Qt headers included after.
struct Entries
{
    int (*queryExtension)(_XDisplay *, int *eventBase, int *errorBase, int *major, int *minor) = nullptr;
    int (*fakeKeyEvent)(_XDisplay *, unsigned int keyCode, int isPress, unsigned long delay) = nullptr;
};

// The entry points, loading the library on the first call; null where it is missing.
const Entries *entries();
QString failure();

}

#endif
