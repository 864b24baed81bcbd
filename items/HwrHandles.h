#ifndef HWRHANDLES_H
#define HWRHANDLES_H

#include "recognition/voim.h"

// The handwriting library's three handles, null when not created.
struct HwrHandles
{
    voim_Engine *engine = nullptr;
    voim_LanguageManager *languageManager = nullptr;
    voim_Recognizer *recognizer = nullptr;
};

#endif
