#ifndef DESPAD_H
#define DESPAD_H

#include <QByteArray>

enum DesPadKind { DesPadZeros = 0, DesPadIso9797 = 1, DesPadPkcs5 = 2 };

// Copies data into output and appends 1 to 8 bytes up to the next whole block (a full
// block when data is already whole): zeros, 0x80 then zeros, or PKCS #5. The padded
// length is output.size(). Answers 1, or 0 for an unknown kind (output left empty).
int desPad(int kind, const QByteArray &data, QByteArray &output);

// Cuts PKCS #5 padding off a text: the text ends at its first NUL, its last byte gives
// the count dropped, and the dropped bytes are not checked. A count larger than the
// text leaves nothing.
void desUnpad(QByteArray &buffer);

#endif
