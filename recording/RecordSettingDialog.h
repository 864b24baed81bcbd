#ifndef RECORDSETTINGDIALOG_H
#define RECORDSETTINGDIALOG_H

// The recording settings kept in "./RecordSetting.ini" (no group). Only the region
// proportion is here so far: 1 is 4:3, 2 is 16:9, 3 the whole screen.
class RecordSettingDialog
{
public:
    // A missing file is first created with "ratio" 1, "isShowBorder" 0, "isOpenCamera" 0.
    static int readRatio();
    static void writeRatio(int ratio);
};

#endif
