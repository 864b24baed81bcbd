#include "recording/RecordSettingDialog.h"

#include "main/ProgramGlobals.h"

#include <QFileInfo>
#include <QSettings>

namespace {
void ensureSettingsFile()
{
    if (QFileInfo::exists(RecordSettingFile))
        return;
    QSettings settings(RecordSettingFile, QSettings::IniFormat);
    settings.setValue(QStringLiteral("ratio"), 1);
    settings.setValue(QStringLiteral("isShowBorder"), 0);
    settings.setValue(QStringLiteral("isOpenCamera"), 0);
}
}

int RecordSettingDialog::readRatio()
{
    ensureSettingsFile();
    return QSettings(RecordSettingFile, QSettings::IniFormat).value(QStringLiteral("ratio")).toInt();
}

void RecordSettingDialog::writeRatio(int ratio)
{
    ensureSettingsFile();
    QSettings(RecordSettingFile, QSettings::IniFormat).setValue(QStringLiteral("ratio"), ratio);
}
