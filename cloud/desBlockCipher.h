#ifndef DESBLOCKCIPHER_H
#define DESBLOCKCIPHER_H

#include <QtGlobal>

#include <nettle/des.h>

// DES (FIPS 46-3) and triple DES in ECB or CBC over whole 8-byte blocks. The block
// operation itself is Nettle's, loaded on first use (cloud/NettleLibrary); this layer adds
// the key forms and the chaining.

struct DesKeySchedule
{
    des_ctx ctx;
};

// The 16 round keys of one 8-byte key; parity bits are ignored and weak keys accepted.
DesKeySchedule desKeySchedule(const quint8 *key);

// One block: in and out are 8 bytes each and may be the same buffer. Without Nettle the
// schedule is empty and out is left as it was.
void desCryptBlock(const DesKeySchedule &schedule, const quint8 *in, quint8 *out, bool decipher);

enum DesChaining { DesEcb = 0, DesCbc = 1 };

// Enciphers or deciphers length bytes of data into output. Keys of 8, 16 (K1 K2 K1) or
// 24 bytes (K1 K2 K3); longer keys use their first 24 bytes. Answers 1 when done, 0
// (with nothing written) when refused: data, key or output absent, a partial block
// when enciphering, a key length that is 0 or not a multiple of 8, output capacity
// below length, an unknown chaining, CBC without an initialisation vector (8 bytes), or
// Nettle missing.
// Deciphering ignores a trailing partial block.
int desBlockCipher(bool decipher, int chaining, const quint8 *data, int length,
                   const quint8 *key, int keyLength, quint8 *output, int outputCapacity,
                   const quint8 *iv);

#endif
