#ifndef STOREFILTERCODES_H
#define STOREFILTERCODES_H

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// The cloud knows periods, grades, subjects and resource categories only by code; the
// store's lists show translated labels. Every table lives here, as data, and every
// comparison is made against the translated text, as the lists show it.
namespace StoreFilterCodes {

struct Entry
{
    const char *source;   // English source text, a key of the translation file
    const char *code;     // empty: no code
};

// The label as shown: through the translator, context "CloudStore".
QString shown(const char *source);
QStringList shownList(const QList<Entry> &entries);

// The application store's period list: its code (empty for "all the study period") and
// the kind of its subject list; -1 for an index outside the list.
QString appPhaseCode(int index);
int appSubjectKind(int phaseIndex);
// The application subject list of a kind 0 to 4, index 0 first; empty for another kind.
QList<Entry> appSubjects(int kind);

// The all-resources period list.
QStringList periodSources();
QString periodCode(int index);   // empty outside the list
// Grade list of a period, "Please select a grade" first.
QList<Entry> grades(const QString &period);
// Subject labels of a period and grade, "Please select a subject" first.
QStringList subjectSources(const QString &period, const QString &grade);
// The subject code of a shown label; false when the text is no label (code unchanged).
bool subjectCode(const QString &shownText, const QString &period, QString *code);
// The all-resources type after a period change: "4" and "1" swap with young children.
QString typeAfterPeriodChange(const QString &period, const QString &type);

// The user's own period, worked out from what the cloud tells of the user.
struct PresetAnswer
{
    QMap<QString, QString> gradeSubjects;   // grade -> subject
    QStringList stages;                     // periods of the grade that sorts last
    QList<QStringList> children;            // user id, name, class id, grade name, class name
};
struct PresetResult
{
    QString period;
    QString userPeriod;
    bool clearGradeAndSubject = false;
};
// Blocking web calls: run off the GUI thread.
PresetAnswer fetchPreset(const QString &userId);
PresetResult decidePreset(const PresetAnswer &answer);

// A resource category (tree label as shown, context "ResTreeWin"): [channel, type,
// classify], or empty for a text that is no category. The type of the synchronised
// resource kinds follows the period: "1" for young children, else "4".
QString treeShown(const char *source);
QStringList categoryCodes(const QString &shownLabel, const QString &period);

// The category trees, as (depth, source) in display order.
struct TreeNode
{
    int depth;
    const char *source;
};
enum class TreeKind { Full, Teacher, Learner };
QList<TreeNode> tree(TreeKind kind, const QString &userType);
TreeKind treeFor(const QString &listKey, const QString &userType);

}

#endif
