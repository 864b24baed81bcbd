/*
 * Defines the process-wide values and the few functions that fill, read and reset them. Texts that
 * cross threads are GuardedText, which locks each copy; the other variables are plain and have no
 * lock of their own. The portal address comes from a file in the program folder or, where that
 * cannot be opened, from the installation settings, so AppDirPath must be set before it is loaded.
 * The page templates at the end stay constant and take that address as their first value.
 */
#include "main/ProgramGlobals.h"

#include "platform/InstallSettings.h"
#include "platform/SharedSegment.h"

#include <QFile>
#include <QTextStream>

// Empty until start-up sets it: loadPortalBaseUrl() called before that would look for
// "/DOMAINNAME.ini" in the root folder.
QString AppDirPath;
QString WorkDirPath;
int LanguageSet = 0;
int ScreenWidth = 0;
int ScreenHeight = 0;
int ScreenAvailableHeight = 0;

// The four classes are only forward-declared here, so these are bare addresses: nothing in this
// file creates or deletes the objects behind them.
MonitorThread *GlobalMonitorThread = nullptr;
UploadManage *GlobalUploadManage = nullptr;
ProcessManage *GlobalProcessManage = nullptr;
InstallProcessManage *GlobalInstallProcessManage = nullptr;

// Each text has its own lock, so a reader gets each one whole, but two of them read in a row may
// come from before and after a change.
GuardedText PortalBaseUrl;
GuardedText DefaultPortalUrl;
GuardedText SchoolPortalUrl;

const QString AppVersion = QStringLiteral("4.2.0");
const QString ClientAppId = QStringLiteral("9667a51b0b196077a7d755249dbe0a9be8");

// Constructing a QSharedMemory only stores its key; a segment exists or is attached once somebody
// calls for it, as ensureSingleInstance() does for the first of these.
QSharedMemory DesktopOpenedMemory(SharedSegment::key(QStringLiteral("DESKTOPBoardOpened")));
QSharedMemory DictMemory(SharedSegment::key(QStringLiteral("vantrel_dict")));
QSharedMemory CameraMemory(SharedSegment::key(QStringLiteral("Camera")));
const QString UpdaterOpenedKey = QStringLiteral("updateTZDesk_isOpened");

QPoint ClonePressPoint;
QFont TextInputFont;
QString currentRecordingFile;
// Relative, so it follows the current folder of the process, not AppDirPath.
const QString RecordSettingFile = QStringLiteral("./RecordSetting.ini");
const QVector<QColor> PenPalette = {
    QColor(Qt::black), QColor(Qt::white), QColor(255, 0, 0), QColor(255, 229, 0),
    QColor(0, 236, 25), QColor(0, 212, 255), QColor(0, 124, 255), QColor(247, 0, 255),
};

namespace {
// In the unnamed namespace, so other files can reach it only through the two functions below.
GuardedText PageExportFile;   // the export workers read it from their own threads
}

void setExportFileName(const QString &path)
{
    PageExportFile = path;
}

// The caller gets its own copy, made under the lock; a later setExportFileName() does not change
// it.
QString exportFileName()
{
    return PageExportFile;
}

QString builtInPortalUrl()
{
    return InstallSettings::text(QStringLiteral("DefaultPortalUrl"));
}

QString portalAddressFromWord(const QString &word)
{
    QString address = word;
    // Only a text without any scheme gets one; "https://host" stays as it is.
    if (!address.contains(QLatin1String("://")))
        address.prepend(QStringLiteral("http://"));
    address.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return address;
}

// Writes the same address to both texts and leaves SchoolPortalUrl alone.
void loadPortalBaseUrl()
{
    QFile file(AppDirPath + QStringLiteral("/DOMAINNAME.ini"));
    // A file that exists but cannot be opened counts as a missing one. The built-in address is
    // taken as it is, without passing through portalAddressFromWord().
    if (!file.exists() || !file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        PortalBaseUrl = builtInPortalUrl();
        DefaultPortalUrl = builtInPortalUrl();
        return;
    }
    QTextStream in(&file);
    // The stream operator skips leading white space and stops at the next, so anything after the
    // first word is ignored.
    QString word;
    in >> word;
    file.close();
    const QString address = portalAddressFromWord(word);
    PortalBaseUrl = address;
    DefaultPortalUrl = address;
}

// Constants, the pen colours and the shared memory objects are not touched, so a segment this
// process holds stays held. A new variable above needs its line here, or its value leaks from one
// test into the next.
void resetProgramGlobals()
{
    AppDirPath.clear();
    WorkDirPath.clear();
    LanguageSet = 0;
    ScreenWidth = 0;
    ScreenHeight = 0;
    ScreenAvailableHeight = 0;
    // The pointers are only forgotten; whoever owns the objects must still delete them.
    GlobalMonitorThread = nullptr;
    GlobalUploadManage = nullptr;
    GlobalProcessManage = nullptr;
    GlobalInstallProcessManage = nullptr;
    PortalBaseUrl = QString();
    DefaultPortalUrl = QString();
    SchoolPortalUrl = QString();
    ClonePressPoint = QPoint();
    TextInputFont = QFont();
    currentRecordingFile = QString();
    setExportFileName(QString());
}

// A macro because QStringLiteral needs a literal at compile time: the neighbouring literals are
// joined into one before the string is built. The template puts a '/' after %1, so a base ending
// in '/' would give two.
#define LOGIN_URL "%1/user/login/cloud_login.php?"
const QString PortalUrlDefault = QStringLiteral(LOGIN_URL "action=soft_login&type=default&user_id=%2&password=%3&version=2");
const QString PortalUrlSoftLogin = QStringLiteral(LOGIN_URL "action=soft_login&user_id=%2&password=%3");
// This template and the next hold only %1; a further arg() call on them finds no marker to
// replace, and Qt prints a warning.
const QString PortalUrlRegister = QStringLiteral("%1/user/register/reg_type.php");
const QString PortalUrlFindPassword = QStringLiteral("%1/user/find/find_pass.php");
const QString PortalUrlUserSpace = QStringLiteral(LOGIN_URL "type=user_space&user_id=%2&password=%3");
const QString PortalUrlPayDetails = QStringLiteral(LOGIN_URL "type=pay_details&user_id=%2&password=%3");
// Where type and version stand in the query varies between templates, but the %n numbers keep
// their meaning, so the same order of arg() calls fits them.
const QString PortalUrlUploadRes = QStringLiteral(LOGIN_URL "user_id=%2&password=%3&version=2&type=upload_res");
const QString PortalUrlUploadVideo = QStringLiteral(LOGIN_URL "user_id=%2&password=%3&version=2&type=upload_video");
const QString PortalUrlUploadLab = QStringLiteral(LOGIN_URL "user_id=%2&password=%3&version=2&type=upload_lab");
const QString PortalUrlResCount = QStringLiteral(LOGIN_URL "user_id=%2&password=%3&version=2&type=res_count");
const QString PortalUrlVideoCount = QStringLiteral(LOGIN_URL "user_id=%2&password=%3&version=2&type=video_count");
const QString PortalUrlLabCount = QStringLiteral(LOGIN_URL "user_id=%2&password=%3&version=2&type=lab_count");
const QString PortalUrlUserNotice = QStringLiteral(LOGIN_URL "action=soft_login&type=user_notice&user_id=%2&password=%3");
const QString PortalUrlMyPals = QStringLiteral(LOGIN_URL "action=soft_login&user_id=%2&password=%3&type=mypals");
const QString PortalUrlClass = QStringLiteral(LOGIN_URL "action=soft_login&user_id=%2&password=%3&type=class&version=2");
const QString PortalUrlSyllabus = QStringLiteral(LOGIN_URL "type=syllabus&user_id=%2&password=%3");
const QString PortalUrlTLesson = QStringLiteral(LOGIN_URL "user_id=%2&password=%3&version=2&type=t_lesson");
const QString PortalUrlSTeacher = QStringLiteral(LOGIN_URL "action=soft_login&user_id=%2&password=%3&type=s_teacher&version=2");
const QString PortalUrlTClassroom = QStringLiteral(LOGIN_URL "action=soft_login&user_id=%2&password=%3&type=t_classroom&version=2");
const QString PortalUrlTVideoMy = QStringLiteral(LOGIN_URL "action=soft_login&user_id=%2&password=%3&type=t_video_my&version=2");
const QString PortalUrlTAttentionVideo = QStringLiteral(LOGIN_URL "action=soft_login&user_id=%2&password=%3&type=t_attention_video&version=2");
const QString PortalUrlTJob = QStringLiteral(LOGIN_URL "action=soft_login&user_id=%2&password=%3&type=t_job&version=2");
const QString PortalUrlTExam = QStringLiteral(LOGIN_URL "action=soft_login&user_id=%2&password=%3&type=t_exam&version=2");
const QString PortalUrlBefore = QStringLiteral(LOGIN_URL "action=soft_login&user_id=%2&password=%3&type=before&version=2");
const QString PortalUrlSClassroom = QStringLiteral(LOGIN_URL "action=soft_login&user_id=%2&password=%3&type=s_classroom&version=2");
const QString PortalUrlSFameTeacher = QStringLiteral(LOGIN_URL "action=soft_login&user_id=%2&password=%3&type=s_fameteacher&version=2");
const QString PortalUrlSHomework = QStringLiteral(LOGIN_URL "action=soft_login&user_id=%2&password=%3&type=s_homework&version=2");
const QString PortalUrlSExam = QStringLiteral(LOGIN_URL "action=soft_login&user_id=%2&password=%3&type=s_exam&version=2");
const QString PortalUrlSBefore = QStringLiteral(LOGIN_URL "action=soft_login&user_id=%2&password=%3&type=s_before&version=2");
const QString PortalUrlPVideo = QStringLiteral(LOGIN_URL "action=soft_login&user_id=%2&password=%3&type=p_video&version=2");
// This template and the two below also need a fourth value, home_id here and class_info_id there;
// left out, "%4" stays in the address as text.
const QString PortalUrlHome = QStringLiteral(LOGIN_URL "action=soft_login&user_id=%2&password=%3&type=home&version=2&home_id=%4");
const QString PortalUrlCClassTeacher = QStringLiteral(LOGIN_URL "action=soft_login&user_id=%2&password=%3&type=c_class_teacher&version=2&class_info_id=%4");
const QString PortalUrlCClass = QStringLiteral(LOGIN_URL "action=soft_login&user_id=%2&password=%3&type=c_class&version=2&class_info_id=%4");
#undef LOGIN_URL
