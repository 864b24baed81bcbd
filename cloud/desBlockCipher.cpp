/*
 * Runs single or triple DES over a buffer, one 8-byte block after another. desBlockCipher checks
 * its arguments, has schedulesFor expand the key into up to three schedules, and passes each block
 * through cryptWithKeys, which calls desCryptBlock once or three times. The chaining value is kept
 * in desBlockCipher alone, so the functions below it hold no state between blocks.
 */
#include "cloud/desBlockCipher.h"

#include "cloud/NettleLibrary.h"

#include <cstring>

namespace {
const int BlockSize = 8;

struct TripleSchedule
{
    DesKeySchedule keys[3];
    int count = 0;
};

TripleSchedule schedulesFor(const quint8 *key, int keyLength)
{
    TripleSchedule s;
    // A 16-byte key gives 2 schedules and a 40-byte key 3, since the array holds no more.
    s.count = qMin(keyLength / BlockSize, 3);
    for (int i = 0; i < s.count; ++i)
        s.keys[i] = desKeySchedule(key + i * BlockSize);
    return s;
}

// E(K1); E(K1) D(K2) E(K1); E(K1) D(K2) E(K3) — and the reverse when deciphering.
void cryptWithKeys(const TripleSchedule &s, const quint8 *in, quint8 *out, bool decipher)
{
    if (s.count == 1) {
        desCryptBlock(s.keys[0], in, out, decipher);
        return;
    }
    const DesKeySchedule &first = s.keys[0];
    // With two keys the first one serves again as the third.
    const DesKeySchedule &third = s.count == 3 ? s.keys[2] : s.keys[0];
    desCryptBlock(decipher ? third : first, in, out, decipher);
    // The middle pass runs the opposite way to the outer two and works in place on out. With equal
    // keys it cancels the first pass, which leaves plain single DES.
    desCryptBlock(s.keys[1], out, out, !decipher);
    desCryptBlock(decipher ? first : third, out, out, decipher);
}
}

DesKeySchedule desKeySchedule(const quint8 *key)
{
    DesKeySchedule schedule {};
    // The answer only flags weak keys; the schedule is made either way.
    if (const NettleLibrary::Entries *nettle = NettleLibrary::entries())
        (void)nettle->setKey(&schedule.ctx, key);
    return schedule;
}

void desCryptBlock(const DesKeySchedule &schedule, const quint8 *in, quint8 *out, bool decipher)
{
    const NettleLibrary::Entries *nettle = NettleLibrary::entries();
    if (!nettle)
        return;
    if (decipher)
        nettle->decrypt(&schedule.ctx, BlockSize, out, in);
    else
        nettle->encrypt(&schedule.ctx, BlockSize, out, in);
}

int desBlockCipher(bool decipher, int chaining, const quint8 *data, int length,
                   const quint8 *key, int keyLength, quint8 *output, int outputCapacity,
                   const quint8 *iv)
{
    if (!data || !key || !output || length < 0)
        return 0;
    if (!decipher && length % BlockSize != 0)
        return 0;
    if (keyLength <= 0 || keyLength % BlockSize != 0)
        return 0;
    if (outputCapacity < length)
        return 0;
    if (chaining != DesEcb && chaining != DesCbc)
        return 0;
    if (chaining == DesCbc && !iv)
        return 0;
    // Tested before any block is touched, because desCryptBlock has no way to report that the
    // library is absent.
    if (!NettleLibrary::entries())
        return 0;

    const TripleSchedule schedules = schedulesFor(key, keyLength);
    quint8 chain[BlockSize] = {};
    if (chaining == DesCbc)
        std::memcpy(chain, iv, BlockSize);

    // Division drops a trailing partial block; only deciphering can get here with one. A length of
    // 0 runs no round and still answers 1.
    const int blocks = length / BlockSize;
    for (int b = 0; b < blocks; ++b) {
        const quint8 *in = data + b * BlockSize;
        quint8 *out = output + b * BlockSize;
        quint8 block[BlockSize];
        if (!decipher) {
            for (int i = 0; i < BlockSize; ++i)
                block[i] = chaining == DesCbc ? quint8(in[i] ^ chain[i]) : in[i];
            cryptWithKeys(schedules, block, out, false);
            // The block just enciphered is mixed into the next plain block in CBC; in ECB the
            // value is kept but not used.
            std::memcpy(chain, out, BlockSize);
        } else {
            std::memcpy(block, in, BlockSize);   // in and out may overlap
            cryptWithKeys(schedules, block, out, true);
            // CBC removes the previous cipher block after deciphering. The next round needs this
            // round's cipher block, taken from the saved copy because out may already have
            // overwritten it.
            if (chaining == DesCbc) {
                for (int i = 0; i < BlockSize; ++i)
                    out[i] ^= chain[i];
                std::memcpy(chain, block, BlockSize);
            }
        }
    }
    return 1;
}
