#ifndef QUADRIVO_INPUTCHOICES_H
#define QUADRIVO_INPUTCHOICES_H

#include <QList>
#include <QStringList>

namespace quadrivo {

// A capture format as the input sets pass it around.
struct MediaType
{
    quint32 subtype = 0;      // fourcc
    bool videoInfo = true;    // carries a frame size and period
    int width = 0;
    int height = 0;
    int bitCount = 0;
    qint64 framePeriod = 0;   // 100 ns units
    qint64 imageSize = 0;
};
void FreeMediaType(MediaType *mediaType);

// Standard families as the settings name them.
enum VideoStandardKind { StandardNTSC = 0, StandardPAL = 1, StandardSECAM = 2, StandardOther = 3 };
constexpr quint32 NtscMask = 0x0000000F;
constexpr quint32 PalMask = 0x00100FF0;
constexpr quint32 SecamMask = 0x000FF000;

// Lower is better; 6 for anything the list does not know.
int CaptureSubtypeRank(quint32 fourcc);
int BitCountOf(quint32 fourcc);
// The first format of the best rank below 6, or -1.
int ChooseCaptureFormatIndex(const QList<quint32> &fourccs);
qint64 FramePeriodFor(int videoStandard);
int StandardKindOf(quint32 analogVideo);
// The first available standard of the family in the family's order, else its fallback;
// 0 for kinds outside the three families.
quint32 PickStandard(int kind, quint32 available);

// Audio lines: the index to enable and its mix level (-1.0 = automatic gain).
struct AudioLineChoice
{
    int index = -1;
    double level = 0;
};
AudioLineChoice ChooseAudioLine(const QStringList &lineNames);
int EnabledLineIndex(const QList<bool> &enabled);

// DV decoding resolutions.
enum DVResolution { DVRES_FULL = 1000, DVRES_HALF = 1001, DVRES_QUARTER = 1002, DVRES_DC = 1003 };
int DVResolutionForWidth(int width);

} // namespace quadrivo

#endif
