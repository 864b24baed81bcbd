#ifndef NETTLELIBRARY_H
#define NETTLELIBRARY_H

#include <QString>

#include <nettle/des.h>

// Nettle's DES is needed only when a remembered password is read or written, never to
// show the first window. The program does not link it: the first cipher call loads the
// library and it stays loaded. Where it cannot be loaded, entries() is null, the reason
// is logged once, and ciphers refuse their work.
namespace NettleLibrary {

struct Entries
{
    decltype(&::des_set_key) setKey = nullptr;
    decltype(&::des_encrypt) encrypt = nullptr;
    decltype(&::des_decrypt) decrypt = nullptr;
};

// The entry points, loading the library on the first call (from any thread); null where
// it is missing.
const Entries *entries();
QString failure();

}

#endif
