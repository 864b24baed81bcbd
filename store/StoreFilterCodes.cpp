/*
 * Holds the tables that connect the store's filter labels with cloud codes, and the rules that
 * choose between them by period, grade and kind of user. Labels are kept as source texts and
 * translated on use; lookups from the window compare translated text, so a label and its table
 * entry must share the same source and context. The preset works in two steps: fetchPreset()
 * gathers the cloud's answers and decidePreset() turns them into a period without any further
 * call. The category tree and its codes come from separate tables that have to agree on their
 * labels.
 */
#include "store/StoreFilterCodes.h"

#include "cloud/CloudApiUser.h"

#include <QCoreApplication>

namespace StoreFilterCodes {

namespace {

using Entries = QList<Entry>;

// The macro only marks a text for translation and leaves it unchanged; shown() translates it later
// in the same "CloudStore" context.
const Entry AllSubjects = {QT_TRANSLATE_NOOP("CloudStore", "all the subjects"), ""};
const Entry SelectGrade = {QT_TRANSLATE_NOOP("CloudStore", "Please select a grade"), ""};
const char *const SelectSubject = QT_TRANSLATE_NOOP("CloudStore", "Please select a subject");

// The position in the list is the kind that appSubjectKind() returns, so the order of the blocks
// must not change. Any other kind yields a static empty list, which keeps the returned reference
// valid.
const Entries &appSubjectTable(int kind)
{
    static const QList<Entries> tables = {
        // all periods
        {AllSubjects, {"Chinese", "GS001"}, {"math", "GS002"}, {"English", "GS009"}, {"physical", "GS003"},
         {"chemical", "GS004"}, {"biological", "GS008"}, {"history", "GS006"}, {"geography", "GS007"},
         {"personal character and life", "HAJ002"}, {"Ideology and moral character", "HAJ003"},
         {"The ideological and political", "GS005"}, {"music", "GS013"}, {"art", "GS015"},
         {"Sports and health", "GS014"}, {"Information technology", "GS018"}, {"science", "HAJ004"},
         {"Personal character and social", "HAJ005"}, {"History and society", "HAJ006"}, {"sports", "HAJ007"}},
        // high school
        {AllSubjects, {"Chinese", "GS001"}, {"math", "GS002"}, {"English", "GS009"},
         {"Information technology", "GS018"}, {"music", "GS013"}, {"art", "GS015"}, {"physical", "GS003"},
         {"chemical", "GS004"}, {"history", "GS006"}, {"biology", "GS008"}, {"geography", "GS007"},
         {"Sports and health", "GS014"}, {"The ideological and political", "GS005"}},
        // middle school
        {AllSubjects, {"Chinese", "GS001"}, {"math", "GS002"}, {"English", "GS009"},
         {"Information technology", "GS018"}, {"music", "GS013"}, {"art", "GS015"}, {"physical", "GS003"},
         {"chemical", "GS004"}, {"history", "GS006"}, {"biology", "GS008"}, {"geography", "GS007"},
         {"Ideology and moral character", "HAJ003"}, {"Sports and health", "GS014"},
         {"History and society", "HAJ006"}},
        // primary school
        {AllSubjects, {"Chinese", "GS001"}, {"math", "GS002"}, {"English", "GS009"},
         {"Information technology", "GS018"}, {"music", "GS013"}, {"art", "GS015"}, {"sports", "HAJ007"},
         {"personal character and life", "HAJ002"}, {"science", "HAJ004"},
         {"Personal character and social", "HAJ005"}},
        // young children: fields without codes
        {AllSubjects, {"society", ""}, {"language", ""}, {"science", ""}, {"art", ""}, {"health", ""},
         {"entertainment", ""}},
    };
    static const Entries none;
    return kind >= 0 && kind < tables.size() ? tables.at(kind) : none;
}

// Ordered from the youngest period to the oldest. periodCode() and appPhaseCode() index it, and
// periodSources() must list its names in the same order.
const char *const PeriodCodes[] = {"HAI002", "HAI006", "HAI007", "HAI008"};

// Keyed by period code. decidePreset() also searches it in reverse, from a grade name to its
// period.
const QMap<QString, Entries> &gradeTable()
{
    static const QMap<QString, Entries> table = {
        {QStringLiteral("HAI002"), {{"small class", "HAI003"}, {"middle class", "HAI004"}, {"large class", "HAI005"}}},
        {QStringLiteral("HAI006"),
         {{"grade one", "G0003"}, {"grade two", "G0004"}, {"grade three", "G0005"}, {"grade four", "G0006"},
          {"grade five", "G0007"}, {"grade six", "G0008"}}},
        {QStringLiteral("HAI007"), {{"grade seven", "G0009"}, {"grade eight", "G0010"}, {"grade nine", "G0011"}}},
        {QStringLiteral("HAI008"), {{"grade ten", "G0012"}, {"grade eleven", "G0013"}, {"grade twelve", "G0014"}}},
    };
    return table;
}

// Label -> code; "art" and "science" are young children's fields under "HAI002".
const Entries &subjectCodeTable()
{
    // Each source must be spelled exactly as in subjectSources(), because subjectCode() finds the
    // entry by its translated text. The first match wins.
    static const Entries table = {
        {SelectSubject, ""}, {"Chinese", "GS001"}, {"math", "GS002"}, {"English", "GS009"}, {"music", "GS013"},
        {"art", "GS015"}, {"Information technology", "GS018"}, {"geography", "GS007"}, {"science", "HAJ004"},
        {"history", "GS006"}, {"personal character and life", "HAJ002"}, {"Ideology and moral character", "HAJ003"},
        {"The ideological and politica", "GS005"}, {"Sports and health", "GS014"},
        {"Personal character and social", "HAJ005"}, {"History and society", "HAJ006"}, {"sports", "HAJ007"},
        {"chemical", "GS004"}, {"biology", "GS008"}, {"physical", "GS003"}, {"entertainment", "HDS006"},
        {"language", "HDS005"}, {"society", "HDS003"}, {"health", "HDS001"},
    };
    return table;
}

struct Category
{
    // The source is the label's translation key; the other three are handed to the store in this
    // order. Only a type of "T" is replaced on the way, while "*" and empty strings go through as
    // they are.
    const char *source, *channel, *type, *classify;
};
// "T" stands for the period's type of synchronised resources.
const QList<Category> &categoryTable()
{
    // The sources must match those in tree() to the letter, down to the trailing space of "The
    // teaching video ". A node without an entry here would do nothing when clicked.
    static const QList<Category> table = {
        {QT_TRANSLATE_NOOP("ResTreeWin", "Resource center"), "resource", "*", "*"},
        {QT_TRANSLATE_NOOP("ResTreeWin", "Synchronization of resources"), "resource", "T", ""},
        {QT_TRANSLATE_NOOP("ResTreeWin", "Lesson plans"), "resource", "T", "HAB004"},
        {QT_TRANSLATE_NOOP("ResTreeWin", "Learn case"), "resource", "T", "HAB003"},
        {QT_TRANSLATE_NOOP("ResTreeWin", "The courseware"), "resource", "T", "HAB005"},
        {QT_TRANSLATE_NOOP("ResTreeWin", "Synchronous material"), "resource", "T", "HAB007"},
        {QT_TRANSLATE_NOOP("ResTreeWin", "Test paper problem sets"), "resource", "T", "HAB002"},
        {QT_TRANSLATE_NOOP("ResTreeWin", "The teaching video "), "resource", "T", "HAB001"},
        {QT_TRANSLATE_NOOP("ResTreeWin", "The experiment material"), "resource", "T", "HAB006"},
        {QT_TRANSLATE_NOOP("ResTreeWin", "Teaching materials"), "resource", "T", "HAB008"},
        {QT_TRANSLATE_NOOP("ResTreeWin", "expand"), "resource", "T", "HAB009"},
        {QT_TRANSLATE_NOOP("ResTreeWin", "other resources"), "resource", "3", ""},
        {QT_TRANSLATE_NOOP("ResTreeWin", "Video Center"), "video", "", ""},
        {QT_TRANSLATE_NOOP("ResTreeWin", "Synchronized video"), "video", "34", ""},
        {QT_TRANSLATE_NOOP("ResTreeWin", "Training Videos"), "video", "33", ""},
        {QT_TRANSLATE_NOOP("ResTreeWin", "Disciplines video"), "video", "37", ""},
        {QT_TRANSLATE_NOOP("ResTreeWin", "Featured Video"), "video", "39", ""},
        {QT_TRANSLATE_NOOP("ResTreeWin", "Video clips"), "video", "32", ""},
        {QT_TRANSLATE_NOOP("ResTreeWin", "Parents School"), "video", "26", ""},
        {QT_TRANSLATE_NOOP("ResTreeWin", "Student video"), "video", "31", ""},
        {QT_TRANSLATE_NOOP("ResTreeWin", "Virtual experiment"), "lab", "HAH006", ""},
        {QT_TRANSLATE_NOOP("ResTreeWin", "Simulation works"), "lab", "HAH005", ""},
    };
    return table;
}

}

// Without a loaded translation the source text itself comes back, so comparisons between shown
// texts still work.
QString shown(const char *source)
{
    return QCoreApplication::translate("CloudStore", source);
}

QStringList shownList(const QList<Entry> &entries)
{
    QStringList out;
    for (const Entry &e : entries)
        out << shown(e.source);
    return out;
}

QString appPhaseCode(int index)
{
    // Counts from one: 1 gives "HAI002" and 4 gives "HAI008". Index 0, the choice of all periods,
    // and anything outside the range give an empty code.
    return index >= 1 && index <= 4 ? QLatin1String(PeriodCodes[index == 1 ? 0 : index - 1]) : QString();
}

int appSubjectKind(int phaseIndex)
{
    // Phases run from the youngest period up, but the subject tables run from high school down, so
    // the order is reversed: phase 1 takes table 4 and phase 4 takes table 1. Phase 0 stays at the
    // table for all periods. The -1 for other phases makes appSubjects() return an empty list.
    static const int kinds[] = {0, 4, 3, 2, 1};
    return phaseIndex >= 0 && phaseIndex <= 4 ? kinds[phaseIndex] : -1;
}

QList<Entry> appSubjects(int kind)
{
    return appSubjectTable(kind);
}

QStringList periodSources()
{
    return {QStringLiteral("young children"), QStringLiteral("primary school"), QStringLiteral("middle school"),
            QStringLiteral("high school")};
}

QString periodCode(int index)
{
    // Counts from zero, unlike appPhaseCode(): index 1 is "HAI006" here and "HAI002" there.
    return index >= 0 && index < 4 ? QLatin1String(PeriodCodes[index]) : QString();
}

QList<Entry> grades(const QString &period)
{
    // The prompt always comes first, and value() gives an empty list for an unknown period, so the
    // result then holds the prompt alone.
    return Entries{SelectGrade} + gradeTable().value(period);
}

// Returns source texts, not codes, with the prompt always in front. In "HAI006" the grade "G0003"
// gives nine entries: the prompt, six common subjects and two of its own. An unknown period gives
// only the prompt.
QStringList subjectSources(const QString &period, const QString &grade)
{
    QStringList out{QLatin1String(SelectSubject)};
    const QStringList common = {QStringLiteral("Chinese"), QStringLiteral("math"), QStringLiteral("English"),
                                QStringLiteral("Information technology"), QStringLiteral("music"),
                                QStringLiteral("art")};
    if (period == QLatin1String("HAI006")) {
        out << common;
        // Without a grade the list is the union of what the lower and the upper grades offer. The
        // last branch takes every other grade code, not just the known ones.
        if (grade.isEmpty())
            out << QStringList{"sports", "personal character and life", "science", "Personal character and social"};
        else if (grade == QLatin1String("G0003") || grade == QLatin1String("G0004"))
            out << QStringList{"sports", "personal character and life"};
        else
            out << QStringList{"science", "sports", "Personal character and social"};
    } else if (period == QLatin1String("HAI007")) {
        out << common;
        const QStringList tail = {QStringLiteral("Sports and health"), QStringLiteral("Ideology and moral character"),
                                  QStringLiteral("History and society")};
        // Each grade has its own subjects before the shared tail. Unlike in "HAI006", a grade code
        // not named here adds nothing to the common subjects.
        if (grade == QLatin1String("G0009"))
            out << QStringList{"history", "biology", "geography"} << tail;
        else if (grade == QLatin1String("G0010"))
            out << QStringList{"physical", "history", "biology", "geography"} << tail;
        else if (grade == QLatin1String("G0011"))
            out << QStringList{"physical", "chemical", "history"} << tail;
        else if (grade.isEmpty())
            out << QStringList{"physical", "chemical", "history", "biology", "geography"} << tail;
    } else if (period == QLatin1String("HAI008")) {
        // The grade plays no part in this period, nor in "HAI002" below.
        out << common
            << QStringList{"physical", "chemical", "history", "biology", "geography", "Sports and health",
                           "The ideological and politica"};
    } else if (period == QLatin1String("HAI002")) {
        out << QStringList{"society", "language", "science", "art", "health", "entertainment"};
    }
    return out;
}

// Writes the code only when it returns true; otherwise *code keeps its old value. True does not
// mean a code was chosen: the prompt is found as well and gives an empty one.
bool subjectCode(const QString &shownText, const QString &period, QString *code)
{
    const bool young = period == QLatin1String("HAI002");
    for (const Entry &e : subjectCodeTable()) {
        if (shown(e.source) != shownText)
            continue;
        const QLatin1String source(e.source);
        // Two labels are shared between young children and the older periods but have different
        // codes. "art" becomes "HDS004" under "HAI002" and stays "GS015" elsewhere. The test is on
        // the source text, so it holds in every language.
        if (young && source == QLatin1String("art"))
            *code = QStringLiteral("HDS004");
        else if (young && source == QLatin1String("science"))
            *code = QStringLiteral("HDS002");
        else
            *code = QLatin1String(e.code);
        return true;
    }
    return false;
}

// Types "1" and "4" are counterparts for young children and the other periods, the same pair
// categoryCodes() puts in for "T". A change of period swaps one for the other; a type such as "3"
// stays as it is.
QString typeAfterPeriodChange(const QString &period, const QString &type)
{
    const bool young = period == QLatin1String("HAI002");
    if (young && type == QLatin1String("4"))
        return QStringLiteral("1");
    if (!young && type == QLatin1String("1"))
        return QStringLiteral("4");
    return type;
}

PresetAnswer fetchPreset(const QString &userId)
{
    PresetAnswer answer;
    answer.gradeSubjects = CloudApi::getUserGradeAndSubject(userId);
    // lastKey() must not be called on an empty map, hence the test. Keys are sorted, so with
    // several grades the one with the greatest key decides the stage. The children are asked for
    // only when the user has no grades of their own.
    if (!answer.gradeSubjects.isEmpty())
        answer.stages = CloudApi::getStageByGrade(answer.gradeSubjects.lastKey());
    else
        answer.children = CloudApi::getChildrenInfoByParentID(userId);
    return answer;
}

// Tries the user's own grades first, then the first child with a grade name, then a fixed period.
// userPeriod is set only when the period comes from the answers, not when it is a fallback.
PresetResult decidePreset(const PresetAnswer &answer)
{
    PresetResult result;
    if (!answer.gradeSubjects.isEmpty()) {
        // An unknown grade leaves the period empty: the cloud then lists every period.
        result.period = answer.stages.value(0);
        result.userPeriod = result.period;
        result.clearGradeAndSubject = true;
        return result;
    }
    const QStringList *child = nullptr;
    for (const QStringList &c : answer.children) {
        // value(3) gives an empty string for a list that is too short, so incomplete entries are
        // passed over like those without a grade.
        if (!c.value(3).isEmpty()) {
            child = &c;
            break;
        }
    }
    // No child has a grade name, so "HAI006" is taken as the default.
    if (!child) {
        result.period = QStringLiteral("HAI006");
        result.clearGradeAndSubject = true;
        return result;
    }
    const QString gradeName = child->value(3);
    for (const char *period : PeriodCodes) {
        for (const Entry &grade : gradeTable().value(QLatin1String(period))) {
            // The child's grade arrives as a name, so it is compared with the translated names.
            // With no translation loaded, "grade eight" is found under "HAI007", which becomes the
            // period.
            if (shown(grade.source) == gradeName) {
                result.period = result.userPeriod = QLatin1String(period);
                return result;
            }
        }
    }
    // A child was found but its grade name matches no table entry. This fallback differs from the
    // one for no child at all, and it does not ask for grade and subject to be cleared.
    result.period = QStringLiteral("HAI002");
    return result;
}

QString treeShown(const char *source)
{
    // The tree has its own translation context, so its labels must be compared through this
    // function and not through shown().
    return QCoreApplication::translate("ResTreeWin", source);
}

// Gives channel, type and classification, or an empty list for an unknown label. "Lesson plans"
// gives "resource", "1", "HAB004" under "HAI002" and "resource", "4", "HAB004" under any other
// period, the empty one included.
QStringList categoryCodes(const QString &shownLabel, const QString &period)
{
    for (const Category &c : categoryTable()) {
        if (treeShown(c.source) != shownLabel)
            continue;
        QString type = QLatin1String(c.type);
        if (type == QLatin1String("T"))
            type = period == QLatin1String("HAI002") ? QStringLiteral("1") : QStringLiteral("4");
        return {QLatin1String(c.channel), type, QLatin1String(c.classify)};
    }
    return {};
}

// Lists the nodes parent before child, each with its depth, which is all ResTreeWin::showTree()
// has to build the hierarchy from. Moving a node can therefore put it under another parent.
QList<TreeNode> tree(TreeKind kind, const QString &userType)
{
    QList<TreeNode> nodes = {{0, "Resource center"}, {1, "Synchronization of resources"}};
    // Both branches add children of the synchronised resources. Learners get another order and no
    // "Lesson plans" or "The courseware".
    if (kind == TreeKind::Learner) {
        for (const char *s : {"Learn case", "Synchronous material", "Test paper problem sets",
                              "The experiment material", "The teaching video ", "Teaching materials", "expand"})
            nodes << TreeNode{2, s};
    } else {
        for (const char *s : {"Lesson plans", "The courseware", "Synchronous material", "Test paper problem sets",
                              "The teaching video ", "Learn case", "The experiment material", "Teaching materials",
                              "expand"})
            nodes << TreeNode{2, s};
    }
    nodes << TreeNode{1, "other resources"} << TreeNode{0, "Video Center"} << TreeNode{1, "Synchronized video"}
          << TreeNode{1, "Training Videos"} << TreeNode{2, "Disciplines video"} << TreeNode{2, "Featured Video"}
          << TreeNode{1, "Video clips"};
    // A teacher's tree matches neither branch and gets neither of these two nodes. A learner gets
    // one by user type: "3" adds "Parents School" and "1" adds "Student video".
    if (kind == TreeKind::Full) {
        nodes << TreeNode{1, "Student video"} << TreeNode{1, "Parents School"};
    } else if (kind == TreeKind::Learner) {
        if (userType == QLatin1String("3"))
            nodes << TreeNode{1, "Parents School"};
        if (userType == QLatin1String("1"))
            nodes << TreeNode{1, "Student video"};
    }
    nodes << TreeNode{0, "Virtual experiment"} << TreeNode{0, "Simulation works"};
    return nodes;
}

TreeKind treeFor(const QString &listKey, const QString &userType)
{
    // Only the "commendRes" list depends on the user; every other list shows the full tree, as
    // does a user type not named below.
    if (listKey != QLatin1String("commendRes"))
        return TreeKind::Full;
    if (userType == QLatin1String("2"))
        return TreeKind::Teacher;
    if (userType == QLatin1String("1") || userType == QLatin1String("3"))
        return TreeKind::Learner;
    return TreeKind::Full;
}

}
