#ifndef PROGRAMGLOBALS_H
#define PROGRAMGLOBALS_H

#include "main/GuardedText.h"

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QSharedMemory>
#include <QString>
#include <QVector>

class MonitorThread;
class UploadManage;
class ProcessManage;
class InstallProcessManage;

// Values that exist once per process, reached by name.

extern QString AppDirPath;    // program folder, '/' separators, no trailing '/'
extern QString WorkDirPath;   // folder of the program file, ending in '/'; the current folder
extern int LanguageSet;
extern int ScreenWidth;
extern int ScreenHeight;
extern int ScreenAvailableHeight;

extern MonitorThread *GlobalMonitorThread;
extern UploadManage *GlobalUploadManage;
extern ProcessManage *GlobalProcessManage;
extern InstallProcessManage *GlobalInstallProcessManage;

// Written by the login thread while the GUI thread fills templates.
extern GuardedText PortalBaseUrl;
extern GuardedText DefaultPortalUrl;
extern GuardedText SchoolPortalUrl;

extern const QString AppVersion;
extern const QString ClientAppId;   // the client's own application id in the cloud

extern QSharedMemory DesktopOpenedMemory;   // "DESKTOPBoardOpened"
extern QSharedMemory DictMemory;            // "vantrel_dict"
extern QSharedMemory CameraMemory;          // "Camera"
extern const QString UpdaterOpenedKey;      // "updateTZDesk_isOpened": named, never created here

extern QPoint ClonePressPoint;
extern QFont TextInputFont;
extern QString currentRecordingFile;   // the file the board's recording writes
extern const QString RecordSettingFile;
extern const QVector<QColor> PenPalette;

void setExportFileName(const QString &path);
QString exportFileName();

// Sets PortalBaseUrl and DefaultPortalUrl from "DOMAINNAME.ini" in AppDirPath.
void loadPortalBaseUrl();
// The address one first word of "DOMAINNAME.ini" stands for.
QString portalAddressFromWord(const QString &word);
QString builtInPortalUrl();

// Back to the values before start-up, for test fixtures.
void resetProgramGlobals();

// Portal page templates: %1 portal base, %2 user id, %3 password value, %4 home or class id.
extern const QString PortalUrlDefault;
extern const QString PortalUrlSoftLogin;
extern const QString PortalUrlRegister;
extern const QString PortalUrlFindPassword;
extern const QString PortalUrlUserSpace;
extern const QString PortalUrlPayDetails;
extern const QString PortalUrlUploadRes;
extern const QString PortalUrlUploadVideo;
extern const QString PortalUrlUploadLab;
extern const QString PortalUrlResCount;
extern const QString PortalUrlVideoCount;
extern const QString PortalUrlLabCount;
extern const QString PortalUrlUserNotice;
extern const QString PortalUrlMyPals;
extern const QString PortalUrlClass;
extern const QString PortalUrlSyllabus;
extern const QString PortalUrlTLesson;
extern const QString PortalUrlSTeacher;
extern const QString PortalUrlTClassroom;
extern const QString PortalUrlTVideoMy;
extern const QString PortalUrlTAttentionVideo;
extern const QString PortalUrlTJob;
extern const QString PortalUrlTExam;
extern const QString PortalUrlBefore;
extern const QString PortalUrlSClassroom;
extern const QString PortalUrlSFameTeacher;
extern const QString PortalUrlSHomework;
extern const QString PortalUrlSExam;
extern const QString PortalUrlSBefore;
extern const QString PortalUrlPVideo;
extern const QString PortalUrlHome;
extern const QString PortalUrlCClassTeacher;
extern const QString PortalUrlCClass;

#endif
