#ifndef CLOUDAPICOUNTING_H
#define CLOUDAPICOUNTING_H

#include <QByteArray>
#include <QString>
#include <QStringList>

// Counting, paid actions and the reports of downloads, synchronisations, collections and
// uploaded lessons.
namespace CloudApi {

// type: "app" or "res".
void countResAndApp(const QString &id, const QString &type);

// Totals of the resource lists, for the store's pager; 0 when the reply cannot be read.
int countUserAllRes(const QString &res_channel, const QString &stage, const QString &grade,
                    const QString &subject, const QString &type, const QString &classify,
                    const QString &keyword, int pagesize, int currentpage);
int countUserRecommandRes(const QString &userid, const QString &res_channel, const QString &type,
                          const QString &classify, const QString &keyword, int pagesize,
                          int currentpage);
int countUserCollectedRes(const QString &userid, const QString &res_channel, const QString &type,
                          const QString &classify, const QString &keyword, int pagesize,
                          int currentpage);

// The service's code for the action; empty when the reply cannot be read.
QString updateScore(const QString &user_id, const QString &action, const QString &id);
QString checkResDownloaded(const QString &user_id, const QString &action, const QString &id);
QString collectRes(const QString &user_id, const QString &res_id, const QString &res_type);

void updateSyncRes(const QString &user_id, const QString &res_id, const QString &res_type);
// False, without a call, when the lesson, file path or server is missing.
bool webexUploadInfo(const QString &lessonID, const QString &filepath, const QString &filesize,
                     const QString &server_id);
// The caller names the pairs; false, without a call, when the lists are empty or differ
// in length. The video registration always sends 28 pairs, the lesson at most 13.
bool setUploadVideoInfo(const QStringList &names, const QStringList &values);
bool uploadLesson(const QStringList &names, const QStringList &values);
// The library's reply, undecoded; null without a call, as above; at most 4 pairs.
QByteArray selectChapter(const QStringList &names, const QStringList &values);

static const int UploadVideoInfoPairs = 28;
static const int UploadLessonPairs = 13;
static const int ChapterQueryPairs = 4;

}

#endif
