/*
 * Holds the rules that choose a capture format, a video standard, an audio line and a DV decoding
 * size from what a device offers. The functions keep no state and work only on their arguments.
 * CaptureSubtypeRank() is the shared base of the format rules: both the choice of a format and its
 * bit count follow from the rank.
 */
#include "camerapreview/InputChoices.h"

#include "camerapreview/FourCC.h"

namespace quadrivo {

void FreeMediaType(MediaType *mediaType)
{
    delete mediaType;
}

int CaptureSubtypeRank(quint32 fourcc)
{
    switch (fourcc) {
    case FourCC::RGB32: case FourCC::BGR32: case FourCC::XRGB32: case FourCC::XBGR32:
    case FourCC::ARGB32: case FourCC::ABGR32:
        return 0;
    case FourCC::RGB24: case FourCC::BGR24:
        return 1;
    case FourCC::RGB565:
        return 2;
    case FourCC::RGB555:
        return 3;
    case FourCC::YUYV:
        return 4;
    case FourCC::UYVY:
        return 5;
    default:
        return 6;
    }
}

// Works from the rank, so ranks 2 to 5 share the 16-bit default. A change to the ranks must be
// carried over here.
int BitCountOf(quint32 fourcc)
{
    switch (CaptureSubtypeRank(fourcc)) {
    case 0: return 32;
    case 1: return 24;
    case 6: return 24;   // compressed: sized as the frames it decodes to
    default: return 16;
    }
}

int ChooseCaptureFormatIndex(const QList<quint32> &fourccs)
{
    int best = 6;
    int chosen = -1;
    for (int i = 0; i < fourccs.size(); ++i) {
        const int rank = CaptureSubtypeRank(fourccs.at(i));
        // Strictly less, so ties keep the earlier format and rank 6 is never chosen. MJPG, YUYV,
        // UYVY rank 6, 4, 5 and give index 1.
        if (rank < best) {
            best = rank;
            chosen = i;
        }
    }
    return chosen;
}

qint64 FramePeriodFor(int videoStandard)
{
    // In 100 ns units: 333667 is about 29.97 frames a second, 400000 is 25. Every standard other
    // than NTSC gets the latter.
    return videoStandard == StandardNTSC ? 333667 : 400000;
}

// With bits of several families set, NTSC wins over PAL and PAL over SECAM: 0x21 gives NTSC.
int StandardKindOf(quint32 analogVideo)
{
    if (analogVideo & NtscMask)
        return StandardNTSC;
    if (analogVideo & PalMask)
        return StandardPAL;
    if (analogVideo & SecamMask)
        return StandardSECAM;
    return StandardOther;
}

quint32 PickStandard(int kind, quint32 available)
{
    static const QList<quint32> ntsc {0x1, 0x2};
    static const QList<quint32> pal {0x20, 0x10, 0x80, 0x100, 0x200, 0x400, 0x800};
    static const QList<quint32> secam {0x1000, 0x2000, 0x4000, 0x8000, 0x10000, 0x20000, 0x40000};
    const QList<quint32> *order = nullptr;
    quint32 fallback = 0;
    switch (kind) {
    case StandardNTSC: order = &ntsc; fallback = 0x4; break;
    case StandardPAL: order = &pal; fallback = 0x100000; break;
    case StandardSECAM: order = &secam; fallback = 0x80000; break;
    default: return 0;
    }
    // List order decides, not bit order: for PAL, 0x30 gives 0x20. The fallback is returned
    // without being checked against available.
    for (quint32 code : *order)
        if (available & code)
            return code;
    return fallback;
}

AudioLineChoice ChooseAudioLine(const QStringList &lineNames)
{
    static const QStringList lineIn {QStringLiteral("Line In"), QStringLiteral("Line-In"),
                                     QStringLiteral("Line_In"), QStringLiteral("LineIn"),
                                     QStringLiteral("Line")};
    // The first matching line in the device's order wins, whichever spelling it has. The whole
    // name must match, so "Line In 2" does not.
    for (int i = 0; i < lineNames.size(); ++i)
        if (lineIn.contains(lineNames.at(i), Qt::CaseInsensitive))
            return {i, 1.0};
    if (lineNames.isEmpty())
        return {};
    return {0, -1.0};
}

int EnabledLineIndex(const QList<bool> &enabled)
{
    if (enabled.isEmpty())
        return -1;
    const int first = enabled.indexOf(true);
    // With no line enabled the last one is taken: three disabled lines give 2.
    return first >= 0 ? first : enabled.size() - 1;
}

// Each limit belongs to the larger size: 359 gives a quarter, 360 a half and 720 full.
int DVResolutionForWidth(int width)
{
    if (width < 180)
        return DVRES_DC;
    if (width < 360)
        return DVRES_QUARTER;
    if (width < 720)
        return DVRES_HALF;
    return DVRES_FULL;
}

} // namespace quadrivo
