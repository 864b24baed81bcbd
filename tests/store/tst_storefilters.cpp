/*
 * Checks which codes the store window sends for the choices made in it, and what it then shows.
 * One group of tests calls the code tables directly; the other builds a fresh StoreDesk in init(),
 * acts on the widgets of a CloudStore and reads the requests that the local cloud logged. These
 * cloud tests follow one pattern: log in, build the store, let its loads end, reset the log, act,
 * wait again, compare. The reset matters because counts and last values are taken from whatever
 * has been logged since. Labels are compared in Chinese, so the translator from initTestCase()
 * must be installed before anything else runs.
 */
#include "cloud/CloudApi.h"
#include "desktop/deskMsgBar.h"
#include "main/ProgramGlobals.h"
#include "store/CloudStore.h"
#include "store/LoadThread.h"
#include "store/ResTreeWin.h"
#include "store/StoreBtn.h"
#include "store/StoreFilterCodes.h"
#include "store/elideToWidth.h"
#include "tests/store/StoreDesk.h"
#include "tests/support/KovaTest.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/UrlCatcher.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QUrlQuery>
#include <QWebView>

using namespace StoreFilterCodes;

namespace {

// Every item text of a tree, indented by depth, in display order.
QStringList storeFiltersTreeTexts(QTreeWidget *tree)
{
    QStringList out;
    // Held in a std::function because the lambda calls itself by name, which a plain auto lambda
    // could not do. Depth adds two spaces per level, so a grandchild of a top-level item starts
    // with four; treePerListAndUserType() compares those spaces literally.
    std::function<void(QTreeWidgetItem *, int)> walk = [&](QTreeWidgetItem *item, int depth) {
        out << QString(depth * 2, QLatin1Char(' ')) + item->text(0);
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i), depth + 1);
    };
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        walk(tree->topLevelItem(i), 0);
    return out;
}

// Searches at any depth and gives the first exact match, or null when no item has the text.
// Callers pass the translated label, since that is what the items hold.
QTreeWidgetItem *storeFiltersFindItem(QTreeWidget *tree, const QString &text)
{
    const QList<QTreeWidgetItem *> found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

}

// The store's filters, category window, searches, statistics page and collect button:
// the code tables as the translator shows them, the refill chains against localcloud, the
// user's own period, and the road through the running window.
class tst_storefilters : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs initTestCase() once, but init() and cleanup() around each test function, and
    // around each row of one that has a _data() function.
    void initTestCase();
    void init();
    void cleanup();

    // The names from here to presetDecisions() are repeated as strings in init(). Renaming one
    // here alone would make it start a cloud that it does not need.
    void everyLabelIsTranslated();
    void applicationSubjectCodes_data();
    void applicationSubjectCodes();
    void allResourceSubjectCodes_data();
    void allResourceSubjectCodes();
    void typeFollowsThePeriod_data();
    void typeFollowsThePeriod();
    void listsOfAPeriodOutsideTheTable();
    void categoryCodes_data();
    void categoryCodes();
    void treePerListAndUserType_data();
    void treePerListAndUserType();
    void presetDecisions_data();
    void presetDecisions();

    void presetAgainstTheCloud_data();
    void presetAgainstTheCloud();
    void periodChainLoadsOnceWithTheFinalCodes();
    void chainWaitsForASlowRunAndEndsOnItsOwnRows();
    void gradeChainAndTypeOfTheCategory();
    void youngChildrenDisablesTheApplicationSubjects();
    void categoryAlreadyShownChangesOnlyTheText();
    void categoryWindowOpensAndCloses();
    void ownPeriodDecidesTheCategoryType();
    void searchKeepsFiltersAndCategory();
    void portalButtons();
    void statisticsPage();
    void parentHasNoExperimentButton();
    void collectMessages_data();
    void collectMessages();
    void ownUploadIsNeverCollected();
    void unknownLabTypeSendsNothingToCollectAs();

    void personsRoad();

private:
    // Valid only while m_desk is set, which init() does for the cloud tests. In a table test this
    // would dereference a null pointer.
    StoreDesk &desk() { return *m_desk; }
    // A resource store whose first load has ended.
    std::unique_ptr<CloudStore> resStore();
    // The log entries of the cloud since the last reset for one function.
    QStringList lastValues(const QString &function, const QStringList &names);
    void waitIdle(CloudStore *store);
    int loads(const QString &function);

    // Rebuilt for each cloud test and each of its rows, so a login, a fault or a log entry of one
    // does not reach the next.
    std::unique_ptr<StoreDesk> m_desk;
    // A member because installTranslator() does not take ownership: the translator has to outlive
    // the tests that show labels.
    QTranslator m_translator;
};

void tst_storefilters::initTestCase()
{
    // Labels decide through their translations, as the program shows them.
    QVERIFY(m_translator.load(QStringLiteral(":/images/deskTop_eng_ch.qm")));
    QCoreApplication::installTranslator(&m_translator);
}

void tst_storefilters::init()
{
    // The table tests need no cloud.
    static const QByteArrayList tables = {"everyLabelIsTranslated", "applicationSubjectCodes",
                                          "allResourceSubjectCodes", "typeFollowsThePeriod",
                                          "listsOfAPeriodOutsideTheTable", "categoryCodes",
                                          "treePerListAndUserType", "presetDecisions"};
    // currentTestFunction() gives the function's name without the row, so one entry covers all
    // rows of a test. The comparison is by content, since the char pointer is turned into a
    // QByteArray.
    if (tables.contains(QTest::currentTestFunction()))
        return;
    m_desk = std::make_unique<StoreDesk>();
    // A failure here makes Qt Test skip the test function itself, so a cloud that did not start is
    // reported with its own error text instead of as a chain of timeouts.
    QVERIFY2(m_desk->place.cloud.isRunning(), qPrintable(m_desk->place.cloud.errorText()));
}

void tst_storefilters::cleanup()
{
    // Runs after table tests too, where the pointer is already null and the reset does nothing.
    m_desk.reset();
}

// The caller owns the store as a local of the test. It is therefore destroyed when the test
// returns, also after a failed check, and before cleanup() takes down the desk it was made from.
std::unique_ptr<CloudStore> tst_storefilters::resStore()
{
    auto store = desk().store(QStringLiteral("res"));
    store->show();
    return store;
}

// Takes the newest value of each name, in the order of names. With no value logged the index is -1
// and value() yields an empty string, so an expected "" says little alone; pair it with a
// non-empty value or with loads().
QStringList tst_storefilters::lastValues(const QString &function, const QStringList &names)
{
    QStringList out;
    for (const QString &name : names)
        out << desk().values(function, name).value(desk().values(function, name).size() - 1);
    return out;
}

// A resource list's load counts its rows and then fetches its page: two calls.
int tst_storefilters::loads(const QString &function)
{
    const int calls = desk().place.cloud.log(function).size();
    // getAppList takes one call per load, so its calls are the loads. For the others the halving
    // rounds down: 3 logged calls give 1 load, which is why the count is read after the loader has
    // come to rest.
    return function == QLatin1String("getAppList") ? calls : calls / 2;
}

// Returns once the resource lists are at rest. Without the short wait at the start, the conditions
// below could already hold before the queued load had begun, and the test would read the log too
// early. The application list has its own movie label, which is not looked at here.
void tst_storefilters::waitIdle(CloudStore *store)
{
    // A click's choice and the load it asks for each come by a queued call.
    QTest::qWait(20);
    // An idle loader is not enough, because a list can still be waiting for its turn under
    // pendingListKey(). isHidden() reads a label's own state, so a label on a tab that is not in
    // front still counts as shown.
    QTRY_VERIFY_WITH_TIMEOUT(!store->loader()->isRunning() && store->pendingListKey().isEmpty()
                                 && store->m_allresMovieLabel->isHidden() && store->m_netresMovieLabel->isHidden(),
                             15000);
    // Lets events that the last load left in the queue run before the caller looks at widgets or
    // the log.
    QCoreApplication::processEvents();
}

// --- tables ---------------------------------------------------------------------------

void tst_storefilters::everyLabelIsTranslated()
{
    // A label missing from the translation file, or spelt otherwise, would show in English
    // and never match the cloud's Chinese grade names.
    QStringList sources;
    for (int kind = 0; kind <= 4; ++kind) {
        for (const Entry &e : appSubjects(kind))
            sources << QLatin1String(e.source);
    }
    // Periods and grades are crossed in full, 4 times 6 lists, including pairs that do not belong
    // together. Labels that occur in several lists are simply checked again.
    for (const char *period : {"HAI002", "HAI006", "HAI007", "HAI008"}) {
        for (const Entry &e : grades(QLatin1String(period)))
            sources << QLatin1String(e.source);
        for (const char *grade : {"", "G0003", "G0009", "G0010", "G0011", "G0012"})
            sources << subjectSources(QLatin1String(period), QLatin1String(grade));
    }
    sources << periodSources();
    // A lookup without a result hands back the source text, so equality means untranslated. The
    // key is kept in a named variable because shown() and the failure message both use its
    // characters.
    for (const QString &source : sources) {
        const QByteArray key = source.toLatin1();
        QVERIFY2(shown(key.constData()) != source, key.constData());
    }
    // Tree labels are looked up through treeShown() rather than shown(), so they need a check of
    // their own.
    for (TreeKind kind : {TreeKind::Full, TreeKind::Learner}) {
        for (const TreeNode &node : tree(kind, kind == TreeKind::Learner ? QStringLiteral("3") : QStringLiteral("2")))
            QVERIFY2(treeShown(node.source) != QLatin1String(node.source), node.source);
    }
    // Translations are found by the exact source text. The space at the end of this label and the
    // cut word two lines below belong to the keys; tidying them in the code alone would lose the
    // translation.
    QCOMPARE(treeShown("The teaching video "), QStringLiteral("教学视频"));
    QCOMPARE(shown("grade ten"), QStringLiteral("高一"));
    QCOMPARE(shown("The ideological and politica"), QStringLiteral("思想政治"));
}

// phase and index are the positions in the two combo boxes of the application store. Phase 3, for
// instance, is HAI007 both here and in youngChildrenDisablesTheApplicationSubjects().
void tst_storefilters::applicationSubjectCodes_data()
{
    QTest::addColumn<int>("phase");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("code");
    QTest::newRow("all periods, mathematics") << 0 << 2 << "GS002";
    QTest::newRow("all periods, geographic") << 0 << 8 << "GS007";
    QTest::newRow("all periods, all subjects") << 0 << 0 << "";
    QTest::newRow("all periods, sports") << 0 << 19 << "HAJ007";
    QTest::newRow("high school, the last") << 4 << 13 << "GS005";
    QTest::newRow("middle school, history and society") << 3 << 14 << "HAJ006";
    QTest::newRow("primary school, science") << 2 << 9 << "HAJ004";
    // The label exists but has an empty code. That fits the window, which disables the subject box
    // for this phase and sends no subject.
    QTest::newRow("young children, language") << 1 << 2 << "";
}

void tst_storefilters::applicationSubjectCodes()
{
    QFETCH(int, phase);
    QFETCH(int, index);
    QFETCH(QString, code);
    const QList<Entry> table = appSubjects(appSubjectKind(phase));
    // Must stay before at(), which may not be given an index past the end. A failed QVERIFY leaves
    // the function, so a short table shows up as a failed row.
    QVERIFY(index < table.size());
    QCOMPARE(QLatin1String(table.at(index).code), code);
    // The same phase number also picks the expected period code: 0 gives an empty one, 4 gives
    // HAI008.
    QCOMPARE(appPhaseCode(phase), QStringList({"", "HAI002", "HAI006", "HAI007", "HAI008"}).at(phase));
}

void tst_storefilters::allResourceSubjectCodes_data()
{
    // The period is needed because one label has several codes: 科学 is HDS002 under HAI002 but
    // HAJ004 under HAI006, and 美术 is HDS004 or GS015.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("period");
    QTest::addColumn<bool>("known");
    QTest::addColumn<QString>("code");
    QTest::newRow("science, young children") << "科学" << "HAI002" << true << "HDS002";
    QTest::newRow("art, young children") << "美术" << "HAI002" << true << "HDS004";
    QTest::newRow("science, primary") << "科学" << "HAI006" << true << "HAJ004";
    QTest::newRow("art, high") << "美术" << "HAI008" << true << "GS015";
    // The prompt is a known choice with an empty code, so choosing it clears the subject. The
    // empty text two rows below is not known, and must leave the code as it was.
    QTest::newRow("please select") << "请选择科目" << "HAI006" << true << "";
    QTest::newRow("politics, high") << "思想政治" << "HAI008" << true << "GS005";
    QTest::newRow("health") << "健康" << "HAI002" << true << "HDS001";
    QTest::newRow("a list being cleared") << "" << "HAI006" << false << "kept";
    QTest::newRow("an English text") << "science" << "HAI006" << false << "kept";
}

// found starts as "kept" to show whether subjectCode() wrote to it. For an unknown text the
// function has to return false and leave the variable alone; an empty result there would look like
// the prompt.
void tst_storefilters::allResourceSubjectCodes()
{
    QFETCH(QString, text);
    QFETCH(QString, period);
    QFETCH(bool, known);
    QFETCH(QString, code);
    QString found = QStringLiteral("kept");
    QCOMPARE(subjectCode(text, period, &found), known);
    QCOMPARE(found, code);
}

void tst_storefilters::typeFollowsThePeriod_data()
{
    QTest::addColumn<QString>("period");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("after");
    // Types 1 and 4 change places with the period: HAI002 turns 4 into 1, and HAI006 turns 1 back
    // into 4.
    QTest::newRow("to young children") << "HAI002" << "4" << "1";
    QTest::newRow("back to primary") << "HAI006" << "1" << "4";
    QTest::newRow("already 4") << "HAI008" << "4" << "4";
    // These four types pass through unchanged for a young and a later period, which makes 8 rows.
    // "34" is there because it contains a 4 but is a different type.
    for (const char *kept : {"*", "34", "HAH006", ""}) {
        QTest::newRow(QByteArray("young, ") + kept) << "HAI002" << kept << kept;
        QTest::newRow(QByteArray("middle, ") + kept) << "HAI007" << kept << kept;
    }
}

void tst_storefilters::typeFollowsThePeriod()
{
    QFETCH(QString, period);
    QFETCH(QString, type);
    QFETCH(QString, after);
    QCOMPARE(typeAfterPeriodChange(period, type), after);
}

void tst_storefilters::listsOfAPeriodOutsideTheTable()
{
    // An unknown period yields a list with just the prompt, not an empty list, so a combo box
    // filled from it still has an entry 0. The same holds for subjects without period and grade.
    QCOMPARE(shownList(grades(QStringLiteral("HAI009"))), QStringList{QStringLiteral("请选择年级")});
    QCOMPARE(subjectSources(QString(), QString()), QStringList{QStringLiteral("Please select a subject")});
    // Two grades of one period list different subjects.
    QCOMPARE(subjectSources(QStringLiteral("HAI007"), QStringLiteral("G0011")).mid(7),
             (QStringList{"physical", "chemical", "history", "Sports and health", "Ideology and moral character",
                          "History and society"}));
    QCOMPARE(subjectSources(QStringLiteral("HAI006"), QStringLiteral("G0004")).size(), 9);
    // G0011 above has the 7 entries that mid(7) skips plus the 6 named ones, 13 in all, while
    // G0012 of the same period has 7. The subject list thus depends on the grade as well as on the
    // period.
    QCOMPARE(subjectSources(QStringLiteral("HAI007"), QStringLiteral("G0012")).size(), 7);
}

// The three codes are channel, type and classify, in the order in which chooseCategory() takes
// them after the list key. An empty list means that the label is not a category.
void tst_storefilters::categoryCodes_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("period");
    QTest::addColumn<QStringList>("codes");
    // Translates the label first, since categoryCodes() is asked with the text shown in the tree.
    // The period is part of the row name because "Lesson plans" appears with three different
    // periods.
    const auto row = [](const char *label, const char *period, const QStringList &codes) {
        QTest::newRow((QByteArray(label) + " / " + period).constData())
            << treeShown(label) << QString::fromLatin1(period) << codes;
    };
    // The root of the tree stands for the whole channel: "*" for both type and classify. The
    // store's first load uses the same values, which categoryAlreadyShownChangesOnlyTheText()
    // depends on.
    row("Resource center", "HAI006", {"resource", "*", "*"});
    row("Synchronization of resources", "HAI002", {"resource", "1", ""});
    row("Lesson plans", "HAI002", {"resource", "1", "HAB004"});
    row("Lesson plans", "HAI008", {"resource", "4", "HAB004"});
    // No period counts like a later one: the type is 4, as for HAI008. Of the periods tried here,
    // HAI002 is the one that gives 1.
    row("Lesson plans", "", {"resource", "4", "HAB004"});
    row("Learn case", "HAI006", {"resource", "4", "HAB003"});
    row("The courseware", "HAI006", {"resource", "4", "HAB005"});
    row("Synchronous material", "HAI006", {"resource", "4", "HAB007"});
    row("Test paper problem sets", "HAI006", {"resource", "4", "HAB002"});
    row("The teaching video ", "HAI002", {"resource", "1", "HAB001"});
    row("The experiment material", "HAI006", {"resource", "4", "HAB006"});
    row("Teaching materials", "HAI006", {"resource", "4", "HAB008"});
    row("expand", "HAI006", {"resource", "4", "HAB009"});
    // Type 3 is fixed and does not become 1 for HAI002, unlike the lesson plans above with the
    // same period.
    row("other resources", "HAI002", {"resource", "3", ""});
    // From here on the channel changes and the period plays no part in the expected codes: videos
    // and labs are told apart by their type, with classify left empty.
    row("Video Center", "HAI006", {"video", "", ""});
    row("Synchronized video", "HAI006", {"video", "34", ""});
    row("Training Videos", "HAI006", {"video", "33", ""});
    row("Disciplines video", "HAI006", {"video", "37", ""});
    row("Featured Video", "HAI006", {"video", "39", ""});
    row("Video clips", "HAI006", {"video", "32", ""});
    row("Parents School", "HAI006", {"video", "26", ""});
    row("Student video", "HAI006", {"video", "31", ""});
    row("Virtual experiment", "HAI006", {"lab", "HAH006", ""});
    row("Simulation works", "HAI006", {"lab", "HAH005", ""});
    QTest::newRow("unknown") << QStringLiteral("资源分类") << QStringLiteral("HAI006") << QStringList();
    // The English source text is refused although its translation is a category. A label that
    // failed to translate would therefore give no codes.
    QTest::newRow("untranslated") << QStringLiteral("Lesson plans") << QStringLiteral("HAI006") << QStringList();
}

void tst_storefilters::categoryCodes()
{
    QFETCH(QString, label);
    QFETCH(QString, period);
    QFETCH(QStringList, codes);
    // The namespace has to be written out: inside the class, the plain name finds the test method
    // of the same name first, in spite of the using directive.
    QCOMPARE(StoreFilterCodes::categoryCodes(label, period), codes);
}

void tst_storefilters::treePerListAndUserType_data()
{
    QTest::addColumn<QString>("listKey");
    QTest::addColumn<QString>("userType");
    QTest::addColumn<QStringList>("tail");   // the children of "Video Center" after "Video clips"
    QTest::addColumn<QString>("firstLesson");
    const QStringList full{"学生视频", "家长学堂"};
    QTest::newRow("recommended, teacher") << "commendRes" << "2" << QStringList() << "教案";
    QTest::newRow("recommended, student") << "commendRes" << "1" << QStringList{"学生视频"} << "学案";
    QTest::newRow("recommended, parent") << "commendRes" << "3" << QStringList{"家长学堂"} << "学案";
    QTest::newRow("recommended, manager") << "commendRes" << "7" << full << "教案";
    // The collected and all-resources lists do not follow the user type. A student gets both
    // endings and the lesson plans here, whereas the recommended list gives a student one ending
    // and 学案 first.
    QTest::newRow("collected, student") << "storeRes" << "1" << full << "教案";
    QTest::newRow("all, parent") << "allRes" << "3" << full << "教案";
}

void tst_storefilters::treePerListAndUserType()
{
    QFETCH(QString, listKey);
    QFETCH(QString, userType);
    QFETCH(QStringList, tail);
    QFETCH(QString, firstLesson);
    USERINFO user;
    user.clear();
    user.UserType = userType;
    ResTreeWin window(nullptr, nullptr, user, listKey);
    window.showTree(QStringLiteral("HAI006"));
    const QStringList texts = storeFiltersTreeTexts(window.treeWidget());
    QCOMPARE(texts.value(0), QStringLiteral("资源中心"));
    QCOMPARE(texts.value(1), QStringLiteral("  同步资源"));
    QCOMPARE(texts.value(2), QStringLiteral("    ") + firstLesson);
    // The first lesson entry tells which tree was built: one that starts with 学案 has no 课件, one
    // that starts with 教案 has it.
    const bool learner = firstLesson == QStringLiteral("学案");
    QCOMPARE(texts.contains(QStringLiteral("    课件")), !learner);
    const int clips = texts.indexOf(QStringLiteral("  视频素材"));
    // indexOf() gives -1 for a missing text, and position 0 is the root, so a usable position is
    // above 0. Without this check, mid() below would start at the top of the tree.
    QVERIFY(clips > 0);
    QStringList after;
    // Reads as many lines after 视频素材 as the row expects and trims their indent, because the
    // expected names are given without it.
    for (const QString &t : texts.mid(clips + 1, tail.size()))
        after << t.trimmed();
    QCOMPARE(after, tail);
    // The two lab entries come last and carry no indent, so they are top-level items and not
    // children of the video branch.
    QCOMPARE(texts.mid(texts.size() - 2), (QStringList{"虚拟实验", "仿真实验作品"}));
    // Every item is open.
    for (QTreeWidgetItem *item : window.treeWidget()->findItems(QString(), Qt::MatchContains | Qt::MatchRecursive))
        QVERIFY(item->childCount() == 0 || item->isExpanded());
}

void tst_storefilters::presetDecisions_data()
{
    // period is what the filters start with, own is the user's own period. They differ when a
    // default was taken: with no grade and no child the filters start at HAI006 while the own
    // period stays empty.
    QTest::addColumn<QStringList>("grades");
    QTest::addColumn<QStringList>("stages");
    QTest::addColumn<QStringList>("childGrades");
    QTest::addColumn<QString>("period");
    QTest::addColumn<QString>("own");
    QTest::newRow("teacher") << QStringList{"G0012"} << QStringList{"HAI008", "HAI007"} << QStringList() << "HAI008"
                             << "HAI008";
    // A grade that belongs to no period leaves both results empty. It does not fall back to HAI006
    // as the next row, with no grade at all, does.
    QTest::newRow("grade of no period") << QStringList{"X"} << QStringList() << QStringList() << "" << "";
    QTest::newRow("nobody") << QStringList() << QStringList() << QStringList() << "HAI006" << "";
    QTest::newRow("children without grade") << QStringList() << QStringList() << QStringList{"", ""} << "HAI006"
                                            << "";
    // The first child with a grade decides. The empty one is passed over, 高一 gives HAI008, and the
    // later 小班 no longer turns it into HAI002.
    QTest::newRow("first graded child") << QStringList() << QStringList() << QStringList{"", "高一", "小班"}
                                        << "HAI008" << "HAI008";
    QTest::newRow("kindergarten") << QStringList() << QStringList() << QStringList{"大班"} << "HAI002" << "HAI002";
    QTest::newRow("grade seven") << QStringList() << QStringList() << QStringList{"七年级"} << "HAI007"
                                 << "HAI007";
    // 初一 is not one of the grade labels, and it still ends the search: the filters start at HAI002
    // with no own period. Account 10052 shows the same result through the window.
    QTest::newRow("no label") << QStringList() << QStringList() << QStringList{"初一", "一年级"} << "HAI002" << "";
}

void tst_storefilters::presetDecisions()
{
    QFETCH(QStringList, grades);
    QFETCH(QStringList, stages);
    QFETCH(QStringList, childGrades);
    QFETCH(QString, period);
    QFETCH(QString, own);
    PresetAnswer answer;
    for (const QString &g : grades)
        answer.gradeSubjects.insert(g, QStringLiteral("GS001"));
    answer.stages = stages;
    // A child is a row of five texts whose grade label stands at index 3; the other four are
    // filler for this test.
    for (const QString &g : childGrades)
        answer.children << QStringList{"1", "name", "class", g, "class name"};
    const PresetResult result = decidePreset(answer);
    QCOMPARE(result.period, period);
    QCOMPARE(result.userPeriod, own);
}

// --- against the cloud ----------------------------------------------------------------

void tst_storefilters::presetAgainstTheCloud_data()
{
    QTest::addColumn<QString>("userId");
    QTest::addColumn<QString>("period");
    QTest::addColumn<QString>("own");
    QTest::addColumn<QString>("periodShown");
    QTest::newRow("several grades, the last sorts G0012") << "10050" << "HAI008" << "HAI008" << "高中";
    QTest::newRow("parent of a child in 高一") << "10051" << "HAI008" << "HAI008" << "高中";
    QTest::newRow("parent of a child in no label") << "10052" << "HAI002" << "" << "幼儿";
    QTest::newRow("no grade, no child") << "10007" << "HAI006" << "" << "小学";
}

void tst_storefilters::presetAgainstTheCloud()
{
    QFETCH(QString, userId);
    QFETCH(QString, period);
    QFETCH(QString, own);
    QFETCH(QString, periodShown);
    desk().logIn(userId);
    // Placed between login and store, so the log holds the preset's calls and the first load but
    // not the login.
    QVERIFY(desk().place.cloud.reset());
    auto store = resStore();
    QVERIFY(!store->isPresetPending());
    QCOMPARE(store->periodCode(), period);
    QCOMPARE(store->userPeriodCode(), own);
    QCOMPARE(store->m_periodComboBox->currentText(), periodShown);
    QVERIFY(store->m_periodComboBox->isEnabled());
    // The size includes the prompt. Equal counts show that the grade box was refilled for the
    // preset period, not just the period box set.
    QCOMPARE(store->m_gradeComboBox->count(), grades(period).size());
    // The first load asked for the preset period, after the preset's own calls.
    QCOMPARE(desk().values(QStringLiteral("getUserAllRes"), QStringLiteral("stage")), (QStringList{period, period}));
    // log() without a name returns the calls of all functions together, which is what allows their
    // positions to be compared.
    QStringList functions;
    for (const QJsonValue &entry : desk().place.cloud.log())
        functions << entry.toObject().value(QStringLiteral("function")).toString();
    QVERIFY(functions.indexOf(QStringLiteral("getUserGradeAndSubject"))
            < functions.indexOf(QStringLiteral("getUserAllRes")));
}

void tst_storefilters::periodChainLoadsOnceWithTheFinalCodes()
{
    desk().logIn();
    auto store = resStore();
    QCOMPARE(store->periodCode(), QStringLiteral("HAI006"));
    // A grade is chosen first so that the period change has something to clear: entry 3 is G0005,
    // and it must not be sent along with HAI007.
    store->m_gradeComboBox->setCurrentIndex(3);
    waitIdle(store.get());
    QCOMPARE(store->gradeCode(), QStringLiteral("G0005"));
    QVERIFY(desk().place.cloud.reset());

    // The boxes' entries run HAI002, HAI006, HAI007, HAI008, so index 2 is the middle school.
    // Refilling the grade and subject boxes changes their entries too, and those changes must not
    // each cause a load.
    store->m_periodComboBox->setCurrentIndex(2);
    // The lists show the new period at once; the list waits for its one load.
    QCOMPARE(store->m_gradeComboBox->itemText(1), QStringLiteral("七年级"));
    QCOMPARE(store->m_subjectComboBox->currentIndex(), 0);
    QVERIFY(!store->m_allresMovieLabel->isHidden());
    waitIdle(store.get());
    QCOMPARE(loads(QStringLiteral("getUserAllRes")), 1);
    QCOMPARE(lastValues(QStringLiteral("getUserAllRes"), {"stage", "grade", "subject", "currentpage"}),
             (QStringList{"HAI007", "", "", "1"}));
    // r0003, r0006, r0007, r0011, r0015 and r0017 are the middle school's.
    QCOMPARE(store->m_allSourceTable->rowCount(), 6);
    QVERIFY(store->gradeCode().isEmpty() && store->subjectCode().isEmpty());
}

void tst_storefilters::chainWaitsForASlowRunAndEndsOnItsOwnRows()
{
    // Shortens the client's patience to 800 ms, so that the hanging call ends well inside the 15
    // seconds of waitIdle().
    ScopedEnv timeout("KOVA_WSAPI_TIMEOUT_MS", "800");
    desk().logIn();
    auto store = resStore();
    QVERIFY(desk().place.cloud.reset());
    // A reload of the recommended list hangs until the client gives it up; the period
    // change comes meanwhile and waits for the loader.
    QVERIFY(desk().place.cloud.setFault(QStringLiteral("getUserRecommandRes"), QStringLiteral("no-answer")));
    store->sltUpdateCurNetResPage();
    // The reload has to be under way already, otherwise the period change would find an idle
    // loader and nothing would have to wait.
    QVERIFY(store->loader()->isRunning());
    store->m_periodComboBox->setCurrentIndex(3);
    // The change leaves only the list's key behind while the loader is busy. The load itself
    // starts after the hanging run has been given up.
    QTRY_COMPARE(store->pendingListKey(), QStringLiteral("allRes"));
    QVERIFY(!store->m_allresMovieLabel->isHidden());
    // Makes sure the hanging request really arrived at the cloud before the fault is lifted.
    QTRY_VERIFY_WITH_TIMEOUT(!desk().place.cloud.log(QStringLiteral("getUserRecommandRes")).isEmpty(), 5000);
    waitIdle(store.get());
    QVERIFY(desk().place.cloud.clearFault(QStringLiteral("getUserRecommandRes")));
    // Counted before the direct CloudApi call below, which would be logged under the same function
    // name.
    QCOMPARE(loads(QStringLiteral("getUserAllRes")), 1);
    QCOMPARE(lastValues(QStringLiteral("getUserAllRes"), {"stage", "grade", "subject"}),
             (QStringList{"HAI008", "", ""}));
    // The rows are the high school's, as the cloud lists them.
    const QList<RESOURCES_INFO> high = CloudApi::getUserAllRes(QStringLiteral("resource"), QStringLiteral("HAI008"),
                                                               QString(), QString(), QString(), QString(), QString(),
                                                               20, 1);
    // Two empty lists would compare equal in the next check, so the cloud must have something to
    // list.
    QVERIFY(!high.isEmpty());
    QCOMPARE(tableIds(store->m_allSourceTable).size(), high.size());
    QVERIFY(store->m_allresResultLabel->isHidden());
}

void tst_storefilters::gradeChainAndTypeOfTheCategory()
{
    desk().logIn();
    auto store = resStore();
    store->tabWidget()->setCurrentIndex(2);
    const QString lessons = treeShown("Lesson plans");
    // Takes the same road as a click in the category window, without opening one. Type 4 with
    // HAB004 is the pair whose changes the rest of the test follows.
    store->chooseCategory(QStringLiteral("allRes"), QStringLiteral("resource"), QStringLiteral("4"),
                          QStringLiteral("HAB004"), lessons);
    waitIdle(store.get());
    QCOMPARE(store->allComboBtn->text(), lessons);
    QVERIFY(desk().place.cloud.reset());

    // Entry 2 is G0004. Choosing a grade clears the subject but leaves the category's type and
    // classify in place.
    store->m_gradeComboBox->setCurrentIndex(2);
    waitIdle(store.get());
    QCOMPARE(lastValues(QStringLiteral("getUserAllRes"), {"grade", "subject", "type", "classify"}),
             (QStringList{"G0004", "", "4", "HAB004"}));
    QCOMPARE(loads(QStringLiteral("getUserAllRes")), 1);

    // Entry 0 is HAI002, so the type goes from 4 to 1 as in typeFollowsThePeriod(), while HAB004
    // stays.
    store->m_periodComboBox->setCurrentIndex(0);
    waitIdle(store.get());
    QCOMPARE(lastValues(QStringLiteral("getUserAllRes"), {"stage", "type", "classify"}),
             (QStringList{"HAI002", "1", "HAB004"}));
    QCOMPARE(store->m_subjectComboBox->itemText(3), QStringLiteral("科学"));
    store->m_subjectComboBox->setCurrentIndex(3);
    waitIdle(store.get());
    QCOMPARE(store->subjectCode(), QStringLiteral("HDS002"));
    // A young children's subject travels in field and leaves subject empty, although the store
    // keeps it in the same subjectCode() as the others.
    QCOMPARE(lastValues(QStringLiteral("getUserAllRes"), {"stage", "field", "subject"}),
             (QStringList{"HAI002", "HDS002", ""}));

    store->m_periodComboBox->setCurrentIndex(1);
    waitIdle(store.get());
    QCOMPARE(lastValues(QStringLiteral("getUserAllRes"), {"stage", "type"}), (QStringList{"HAI006", "4"}));
    // One load for each of the four choices since the reset: grade, period, subject, period.
    QCOMPARE(loads(QStringLiteral("getUserAllRes")), 4);
}

void tst_storefilters::youngChildrenDisablesTheApplicationSubjects()
{
    desk().logIn();
    auto store = desk().store(QStringLiteral("app"));
    store->m_subjectAppComboBox->setCurrentIndex(2);
    QCOMPARE(store->appSubjectCode(), QStringLiteral("GS002"));
    store->editForSearch->setText(QStringLiteral("数学"));
    // Polls the application list's own movie label, because waitIdle() watches those of the
    // resource lists.
    QTRY_VERIFY(!store->loader()->isRunning() && store->m_subAppMovieLabel->isHidden());
    QVERIFY(desk().place.cloud.reset());

    // Starts from GS002, which the earlier choice left behind. The box is refilled with 7 entries,
    // disabled, and its code emptied, so GS002 must not go out with HAI002.
    store->m_phaseComboBox->setCurrentIndex(1);
    QCOMPARE(store->m_subjectAppComboBox->count(), 7);
    QCOMPARE(store->m_subjectAppComboBox->itemText(2), QStringLiteral("语言"));
    QVERIFY(!store->m_subjectAppComboBox->isEnabled());
    QVERIFY(store->appSubjectCode().isEmpty());
    // Waits for the request first. The loader may not have started yet, and its idle state alone
    // would let the count below be taken at zero.
    QTRY_VERIFY(!desk().place.cloud.log(QStringLiteral("getAppList")).isEmpty());
    QTRY_VERIFY(!store->loader()->isRunning() && store->m_subAppMovieLabel->isHidden());
    QCOMPARE(loads(QStringLiteral("getAppList")), 1);
    QCOMPARE(desk().values(QStringLiteral("getAppList"), QStringLiteral("stage")).last(), QStringLiteral("HAI002"));
    // The typed keyword survives the change of phase, and the list starts again at row 0.
    QCOMPARE(lastValues(QStringLiteral("getAppList"), {"subject", "keyword", "start"}),
             (QStringList{"", "数学", "0"}));

    store->m_phaseComboBox->setCurrentIndex(3);
    QVERIFY(store->m_subjectAppComboBox->isEnabled());
    QCOMPARE(store->m_subjectAppComboBox->currentText(), QStringLiteral("全部学科"));
    // Positions 0 to 14, which agrees with the row in applicationSubjectCodes_data() that finds a
    // middle school subject at index 14.
    QCOMPARE(store->m_subjectAppComboBox->count(), 15);
    QTRY_VERIFY(!store->loader()->isRunning() && store->m_subAppMovieLabel->isHidden());
    QCOMPARE(loads(QStringLiteral("getAppList")), 2);
    QCOMPARE(desk().values(QStringLiteral("getAppList"), QStringLiteral("stage")).last(), QStringLiteral("HAI007"));
}

void tst_storefilters::categoryAlreadyShownChangesOnlyTheText()
{
    desk().logIn();
    auto store = resStore();
    QVERIFY(desk().place.cloud.reset());
    QTest::mouseClick(store->resComboBtn, Qt::LeftButton);
    auto *window = qobject_cast<ResTreeWin *>(store->resTreeWin());
    QVERIFY(window && window->isVisible());
    // Choosing an item closes the window and deletes it, after which the plain pointer must not be
    // used. The guard turns null at that moment.
    QPointer<ResTreeWin> guard(window);
    // The first load asked for the whole resource centre.
    window->sltShowSelectContent(storeFiltersFindItem(window->treeWidget(), QStringLiteral("资源中心")), 0);
    QCOMPARE(store->resComboBtn->text(), QStringLiteral("资源中心"));
    // The window is deleted through the event loop, so the guard is polled, whereas the store has
    // dropped its own pointer by the time that is done.
    QTRY_VERIFY(!guard);
    QVERIFY(!store->resTreeWin());
    // Gives a wrongly queued load time to reach the cloud. The root's codes equal those of the
    // first load, so the log has to stay empty.
    QTest::qWait(50);
    QVERIFY(desk().functions().isEmpty());

    // Differs from the shown category in its channel, and so has to load, starting at page 1.
    store->chooseCategory(QStringLiteral("commendRes"), QStringLiteral("video"), QString(), QString(),
                          treeShown("Video Center"));
    waitIdle(store.get());
    QCOMPARE(lastValues(QStringLiteral("getUserRecommandRes"), {"res_channel", "type", "classify", "currentpage"}),
             (QStringList{"video", "", "", "1"}));
}

void tst_storefilters::categoryWindowOpensAndCloses()
{
    desk().logIn();
    auto store = resStore();
    store->show();
    QTest::mouseClick(store->resComboBtn, Qt::LeftButton);
    QPointer<QWidget> first = store->resTreeWin();
    QVERIFY(first && first->isVisible());
    // The window is a child of the store, so these coordinates count from the store's corner and
    // do not depend on where the store stands on the screen.
    QCOMPARE(first->geometry(), QRect(424, 80, 133, 494));
    QCOMPARE(first->parentWidget(), store.get());
    // A second click closes it.
    QTest::mouseClick(store->resComboBtn, Qt::LeftButton);
    // The store forgets the window at the click, while the object itself goes later; hence one
    // direct check and one that polls.
    QVERIFY(!store->resTreeWin());
    QTRY_VERIFY(!first);

    QTest::mouseClick(store->resComboBtn, Qt::LeftButton);
    QPointer<QWidget> second = store->resTreeWin();
    QVERIFY(second && second->isVisible());
    // Sent by hand, so the test does not depend on where the real pointer is. Leaving hides the
    // window but does not delete it yet.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(second, &leave);
    QVERIFY(second->isHidden());
    // A click after the pointer left opens a fresh window; the hidden one is gone.
    QTest::mouseClick(store->resComboBtn, Qt::LeftButton);
    // Checked without polling: the hidden window must be deleted during the click, before the new
    // one is used. One that merely waited for deletion would still be found among the children
    // below.
    QVERIFY(!second);
    QVERIFY(store->resTreeWin() && store->resTreeWin()->isVisible());
    QCOMPARE(store->findChildren<ResTreeWin *>().size(), 1);
    // The statistics tab has no category window.
    QTest::mouseClick(store->resComboBtn, Qt::LeftButton);
    // The click above closed the open window, so whatever resTreeWin() returned after the call
    // below would be new.
    store->tabWidget()->setCurrentIndex(3);
    store->sltCreateComboForm();
    QVERIFY(!store->resTreeWin());
}

void tst_storefilters::ownPeriodDecidesTheCategoryType()
{
    // A kindergarten teacher's own period is young children's.
    desk().logIn(QStringLiteral("10008"));
    auto store = resStore();
    QCOMPARE(store->userPeriodCode(), QStringLiteral("HAI002"));
    QTest::mouseClick(store->resComboBtn, Qt::LeftButton);
    auto *window = qobject_cast<ResTreeWin *>(store->resTreeWin());
    QVERIFY(window);
    QCOMPARE(window->period(), QStringLiteral("HAI002"));
    QTreeWidget *tree = window->treeWidget();
    QTreeWidgetItem *lessons = storeFiltersFindItem(tree, QStringLiteral("教案"));
    QVERIFY(lessons);
    // A tree view receives its mouse events in the viewport, and visualItemRect() is given in the
    // viewport's coordinates. Clicking the tree widget itself would miss the item.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(lessons).center());
    waitIdle(store.get());
    // "Lesson plans" under HAI002 gives type 1, as in categoryCodes_data(); the teacher in
    // personsRoad() gets 4 for the same click.
    QCOMPARE(lastValues(QStringLiteral("getUserRecommandRes"), {"type", "classify"}),
             (QStringList{"1", "HAB004"}));
    QCOMPARE(store->resComboBtn->text(), QStringLiteral("教案"));
}

void tst_storefilters::searchKeepsFiltersAndCategory()
{
    desk().logIn();
    auto store = resStore();
    store->tabWidget()->setCurrentIndex(2);
    // The order counts: a period change clears grade and subject, and a grade change clears the
    // subject. Set the other way round, the earlier choices would be lost.
    store->m_periodComboBox->setCurrentIndex(2);
    store->m_gradeComboBox->setCurrentIndex(2);
    // Looked up by text because the position of a subject depends on the period and the grade just
    // chosen.
    store->m_subjectComboBox->setCurrentIndex(store->m_subjectComboBox->findText(QStringLiteral("物理")));
    store->chooseCategory(QStringLiteral("allRes"), QStringLiteral("resource"), QStringLiteral("4"), QString(),
                          treeShown("Synchronization of resources"));
    waitIdle(store.get());
    QVERIFY(desk().place.cloud.reset());

    store->allSearchLineEdit->setText(QStringLiteral("牛顿 \"定律\""));
    QTest::mouseClick(store->allSearchBtn, Qt::LeftButton);
    waitIdle(store.get());
    // The literal stands for a backslash before each quotation mark: quotes in a keyword are
    // escaped before they are sent.
    QCOMPARE(lastValues(QStringLiteral("getUserAllRes"),
                        {"stage", "grade", "subject", "type", "res_channel", "keyword", "currentpage"}),
             (QStringList{"HAI007", "G0010", "GS003", "4", "resource", "牛顿 \\\"定律\\\"", "1"}));

    // Return in a field searches too; on the statistics tab nothing happens.
    store->searchLineEdit->setText(QStringLiteral("课件"));
    // Back to the recommended list, which has its own search field and its own category. It still
    // asks with "*" for type and classify, although the other list was narrowed to 4.
    store->tabWidget()->setCurrentIndex(0);
    store->sltSearchResByKey();
    waitIdle(store.get());
    QCOMPARE(lastValues(QStringLiteral("getUserRecommandRes"), {"keyword", "type", "classify"}),
             (QStringList{"课件", "*", "*"}));
    QVERIFY(desk().place.cloud.reset());
    store->tabWidget()->setCurrentIndex(3);
    store->sltSearchResByKey();
    QTest::qWait(50);
    QVERIFY(desk().functions().isEmpty());
    QVERIFY(store->m_allresMovieLabel->isHidden() && store->m_netresMovieLabel->isHidden());
}

void tst_storefilters::portalButtons()
{
    desk().logIn();
    auto store = resStore();
    // Has to exist before the first click, since it collects the addresses that the buttons open.
    UrlCatcher urls;
    USERINFO user = desk().desk()->currentUserInfo();
    // Read at the click: neither the id nor the digest can add a field to the address.
    user.UserID = QStringLiteral("42&type=x");
    user.UserPwd = QStringLiteral("e10a+dc39#49");
    // Set after the store was built, so the buttons can pass only by asking the desk for the user
    // when they are clicked.
    desk().desk()->setCurrentUser(user);
    QTest::mouseClick(store->btn_Resoure, Qt::LeftButton);
    QTest::mouseClick(store->btn_Resoure, Qt::LeftButton);
    QTest::mouseClick(store->btn_Video, Qt::LeftButton);
    QTest::mouseClick(store->btn_Laboratory, Qt::LeftButton);
    QCOMPARE(urls.opened.size(), 4);
    QCOMPARE(urls.opened.at(0), urls.opened.at(1));
    const QString base = PortalBaseUrl;
    int n = 0;
    // The types follow the order of the four clicks, the first button having been pressed twice.
    for (const char *type : {"upload_res", "upload_res", "upload_video", "upload_lab"}) {
        const QUrl url = urls.opened.at(n++);
        const QString text = url.toString(QUrl::FullyEncoded);
        // "&" and "=" in the id must arrive as %26 and %3D. Unescaped, the id would end at 42 and
        // "type=x" would become a field of its own.
        QVERIFY2(text.startsWith(base + QStringLiteral("/user/login/cloud_login.php?user_id=42%26type%3Dx&password=")),
                 qPrintable(text));
        QVERIFY(text.endsWith(QStringLiteral("&version=2&type=") + QLatin1String(type)));
        const QUrlQuery query(url);
        QCOMPARE(query.queryItemValue(QStringLiteral("user_id"), QUrl::FullyDecoded), user.UserID);
        // Reads the digest back whole. An unescaped "#" would end the query there and cut it to
        // "e10a+dc39".
        QCOMPARE(query.queryItemValue(QStringLiteral("password"), QUrl::FullyDecoded), user.UserPwd);
    }
}

void tst_storefilters::statisticsPage()
{
    desk().logIn();
    USERINFO user = desk().desk()->currentUserInfo();
    // Six characters against a limit argument of 4, so the label has to shorten the name; the full
    // one remains in the tooltip.
    user.UserRealname = QStringLiteral("欧阳明月清风");
    user.UserIco = QStringLiteral("files/users/10002.png");
    desk().desk()->setCurrentUser(user);
    auto store = resStore();
    // The stored photo path is relative and has no leading slash, so the portal's base address and
    // a slash go in front.
    QCOMPARE(store->m_userPhotoView->url(), QUrl(PortalBaseUrl + QStringLiteral("/files/users/10002.png")));
    QCOMPARE(store->m_userNameLabel->text(), elideToWidth(user.UserRealname, 4));
    QVERIFY(store->m_userNameLabel->text() != user.UserRealname);
    QCOMPARE(store->m_userNameLabel->toolTip(), user.UserRealname);
    for (QWebView *view : {store->m_resCountView, store->m_videoCountView, store->m_labCountView})
        QVERIFY(!view->isEnabled());
    QVERIFY(store->btn_Laboratory);
    // The three count pages reach the portal, logged in as the user.
    QStringList types;
    // The web views load on their own, outside the store's loader, so waitIdle() says nothing
    // about them and the log is polled.
    QTRY_VERIFY_WITH_TIMEOUT(desk().place.cloud.log(QStringLiteral("portal")).size() >= 3, 15000);
    for (const QJsonValue &entry : desk().place.cloud.log(QStringLiteral("portal"))) {
        const QJsonObject params = entry.toObject().value(QStringLiteral("params")).toObject();
        // Counts just the requests that carry this user's id and digest; a page fetched without
        // the login would leave the list too short.
        if (params.value(QStringLiteral("user_id")).toString() == QLatin1String("10002")
            && params.value(QStringLiteral("password")).toString() == user.UserPwd)
            types << params.value(QStringLiteral("type")).toString();
    }
    // The three pages load side by side and may arrive in any order, so the types are sorted
    // before comparing.
    types.sort();
    QCOMPARE(types, (QStringList{"lab_count", "res_count", "video_count"}));

    // A full address is the photo's own.
    user.UserIco = desk().place.cloud.url() + QStringLiteral("/files/users/10002.png");
    desk().desk()->setCurrentUser(user);
    auto second = resStore();
    QCOMPARE(second->m_userPhotoView->url(), QUrl(user.UserIco));
}

void tst_storefilters::parentHasNoExperimentButton()
{
    desk().logIn(QStringLiteral("10003"));
    USERINFO user = desk().desk()->currentUserInfo();
    // Type 3 is the parent, as in the rows of treePerListAndUserType(). It has to be set before
    // the store is built, since the button is created or left out then.
    user.UserType = QStringLiteral("3");
    desk().desk()->setCurrentUser(user);
    auto store = resStore();
    QVERIFY(!store->btn_Laboratory);
    QVERIFY(store->label_Laboratory->findChildren<QPushButton *>().isEmpty());
    // Only the upload button is left out: the count view for labs and the other two buttons
    // remain.
    QVERIFY(store->m_labCountView);
    QVERIFY(store->btn_Resoure && store->btn_Video);
}

void tst_storefilters::collectMessages_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");
    // Three rows expect this same text: two refusal codes and a reply without content. An unknown
    // code, in the last row, shows no box at all.
    const QString failed = QStringLiteral("\n\n 收藏失败，请重试！\n");
    QTest::newRow("success") << "" << "" << "\n\n    收藏成功！\n";
    QTest::newRow("1011") << "wrong-code" << "1011" << "\n\n    已经收藏过了！\n";
    QTest::newRow("1017") << "wrong-code" << "1017" << failed;
    QTest::newRow("1009") << "wrong-code" << "1009" << failed;
    QTest::newRow("no reply") << "empty" << "" << failed;
    QTest::newRow("unknown code") << "wrong-code" << "3005" << "";
}

void tst_storefilters::collectMessages()
{
    QFETCH(QString, fault);
    QFETCH(QString, code);
    QFETCH(QString, message);
    desk().logIn();
    if (!fault.isEmpty()) {
        QUrlQuery extra;
        // The code travels with the fault and is what the cloud puts in its reply. For the "empty"
        // fault it is an empty string.
        extra.addQueryItem(QStringLiteral("code"), code);
        QVERIFY(desk().place.cloud.setFault(QStringLiteral("collectRes"), fault, extra));
    }
    // Declared before the button on purpose. Locals are destroyed in reverse, so the button leaves
    // its parent first; otherwise the parent would delete an object that lives on the stack.
    QWidget store;
    RESOURCES_INFO res;
    res.id = QStringLiteral("r0003");
    res.isVideo = res.isLab = QStringLiteral("0");
    StoreBtn button(&store, res, QStringLiteral("10002"));
    QTest::mouseClick(button.storeButton(), Qt::LeftButton);
    // No second collect while the first is under way.
    QVERIFY(!button.storeButton()->isEnabled());
    // The button is enabled again in every outcome of the table, success or failure, so this marks
    // the end of both requests.
    QTRY_VERIFY(button.storeButton()->isEnabled());
    // Exactly one box is expected, or none where the message is empty; two boxes for one click
    // would fail as well.
    QCOMPARE(desk().place.askedTexts(), message.isEmpty() ? QStringList() : QStringList{message});
    // Collecting takes two steps, first checkResDownloaded and then collectRes. With "0" for both
    // video and lab the item counts as a plain resource in each.
    QCOMPARE(desk().values(QStringLiteral("checkResDownloaded"), QStringLiteral("action")),
             QStringList{"download_res"});
    QCOMPARE(desk().values(QStringLiteral("collectRes"), QStringLiteral("res_type")), QStringList{"resource"});
}

void tst_storefilters::ownUploadIsNeverCollected()
{
    desk().logIn();
    QUrlQuery extra;
    extra.addQueryItem(QStringLiteral("code"), QStringLiteral("1010"));
    // The fault is set on the first of the two steps. Code 1010 there has to end the matter, so
    // collectRes is not called at all.
    QVERIFY(desk().place.cloud.setFault(QStringLiteral("checkResDownloaded"), QStringLiteral("wrong-code"), extra));
    QWidget store;
    RESOURCES_INFO res;
    res.id = QStringLiteral("r0001");
    res.isVideo = QStringLiteral("1");
    StoreBtn button(&store, res, QStringLiteral("10002"));
    QTest::mouseClick(button.storeButton(), Qt::LeftButton);
    QTRY_VERIFY(button.storeButton()->isEnabled());
    QCOMPARE(desk().place.askedTexts(), QStringList{"\n\n 无法收藏自己上传的资源！\n"});
    // isVideo is "1" here, which turns the action of the check into download_video.
    QCOMPARE(desk().values(QStringLiteral("checkResDownloaded"), QStringLiteral("action")),
             QStringList{"download_video"});
    QVERIFY(desk().place.cloud.log(QStringLiteral("collectRes")).isEmpty());
}

void tst_storefilters::unknownLabTypeSendsNothingToCollectAs()
{
    // Passes the two lab names as arguments, so the target can be checked without the translated
    // labels.
    const auto target = [](const char *isVideo, const char *isLab, const QString &labType) {
        RESOURCES_INFO res;
        res.isVideo = QLatin1String(isVideo);
        res.isLab = QLatin1String(isLab);
        res.LabType = labType;
        const StoreBtnTarget t = storeBtnTarget(res, QStringLiteral("虚拟"), QStringLiteral("仿真"));
        return QStringList{t.type, t.action};
    };
    QCOMPARE(target("0", "1", QStringLiteral("虚拟")), (QStringList{"virlab", "view_software"}));
    // The action's spelling is part of what is sent to the cloud and has to stay as it is.
    QCOMPARE(target("0", "1", QStringLiteral("仿真")), (QStringList{"simlab", "download_realy"}));
    // Video is decided before lab: with both flags set the lab type is ignored, as it is in the
    // next line where neither is set.
    QCOMPARE(target("1", "1", QStringLiteral("仿真")), (QStringList{"video", "download_video"}));
    QCOMPARE(target("0", "0", QStringLiteral("仿真")), (QStringList{"resource", "download_res"}));

    desk().logIn();
    QWidget store;
    RESOURCES_INFO res;
    res.id = QStringLiteral("r0015");
    res.isLab = QStringLiteral("1");
    res.LabType = QStringLiteral("其他");
    StoreBtn button(&store, res, QStringLiteral("10002"));
    QTest::mouseClick(button.storeButton(), Qt::LeftButton);
    QTRY_VERIFY(button.storeButton()->isEnabled());
    // A list holding one empty string means that one request went out with an empty value, which
    // is different from no request. Both steps still run for a lab type that matches neither name.
    QCOMPARE(desk().values(QStringLiteral("checkResDownloaded"), QStringLiteral("action")), QStringList{""});
    QCOMPARE(desk().values(QStringLiteral("collectRes"), QStringLiteral("res_type")), QStringList{""});
}

// --- the road -------------------------------------------------------------------------

void tst_storefilters::personsRoad()
{
    desk().logIn();
    UrlCatcher urls;
    desk().desk()->openResList();
    // This store belongs to the desk's own road, so the test holds a plain pointer and closes the
    // window at the end instead of deleting it.
    CloudStore *store = desk().desk()->resStore();
    QVERIFY(store);
    QVERIFY(QTest::qWaitForWindowExposed(store));
    // The store opens by itself here, not through resStore(), so the test must wait until no first
    // load is left before it resets the log.
    QTRY_VERIFY_WITH_TIMEOUT(store->firstLoadKind().isEmpty() && !store->loader()->isRunning(), 20000);
    waitIdle(store);
    QVERIFY(desk().place.cloud.reset());

    // The category button, then "Lesson plans": the recommended list narrows.
    QTest::mouseClick(store->resComboBtn, Qt::LeftButton);
    auto *window = qobject_cast<ResTreeWin *>(store->resTreeWin());
    QVERIFY(window && window->isVisible());
    QTreeWidget *tree = window->treeWidget();
    QTreeWidgetItem *lessons = storeFiltersFindItem(tree, QStringLiteral("教案"));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(lessons).center());
    waitIdle(store);
    QCOMPARE(lastValues(QStringLiteral("getUserRecommandRes"), {"type", "classify"}), (QStringList{"4", "HAB004"}));
    QCOMPARE(store->resComboBtn->text(), QStringLiteral("教案"));
    QVERIFY(!store->resTreeWin());

    // The all-resources tab: period, grade and subject chosen from the keyboard.
    QTabBar *tabs = store->tabWidget()->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
    QCOMPARE(store->tabWidget()->currentIndex(), 2);
    // One step down from primary school, entry 1, gives entry 2. The two steps on each of the
    // other boxes lead to G0010 and GS002; the codes in between may or may not be asked for, only
    // the last request is compared.
    QTest::keyClick(store->m_periodComboBox, Qt::Key_Down);
    QCOMPARE(store->m_periodComboBox->currentText(), QStringLiteral("初中"));
    QTest::keyClick(store->m_gradeComboBox, Qt::Key_Down);
    QTest::keyClick(store->m_gradeComboBox, Qt::Key_Down);
    QTest::keyClick(store->m_subjectComboBox, Qt::Key_Down);
    QTest::keyClick(store->m_subjectComboBox, Qt::Key_Down);
    waitIdle(store);
    QCOMPARE(lastValues(QStringLiteral("getUserAllRes"), {"stage", "grade", "subject"}),
             (QStringList{"HAI007", "G0010", "GS002"}));

    // A keyword and Return.
    store->activateWindow();
    store->allSearchLineEdit->setFocus();
    // Return is meant to be typed into this field, and focus arrives only after the window has
    // become active, which can take a few turns of the event loop.
    QTRY_VERIFY(store->allSearchLineEdit->hasFocus());
    // Chinese characters have no key of their own, so the text is sent in a key event with an
    // unknown key, which the field inserts as typed.
    QTest::sendKeyEvent(QTest::Click, store->allSearchLineEdit, Qt::Key_unknown, QStringLiteral("勾股"), {});
    QTest::keyClick(store->allSearchLineEdit, Qt::Key_Return);
    waitIdle(store);
    QCOMPARE(lastValues(QStringLiteral("getUserAllRes"), {"keyword", "stage", "grade", "subject", "currentpage"}),
             (QStringList{"勾股", "HAI007", "G0010", "GS002", "1"}));
    QCOMPARE(tableIds(store->m_allSourceTable), QStringList{"r0007"});

    // "store" on the row: the success box, closed with its sure button.
    auto *button = qobject_cast<StoreBtn *>(store->m_allSourceTable->cellWidget(0, 4));
    QVERIFY(button);
    // Takes the automatic answer away, so that a real message box opens and can be clicked.
    PromptService::setResponder({});
    QString shownText;
    bool clicked = false;
    QTimer poll;
    // The box is modal and runs its own event loop, so the code after the click may not go on
    // while it is open. The timer keeps firing inside that loop and closes the box from there.
    connect(&poll, &QTimer::timeout, [&] {
        auto *box = qobject_cast<deskMsgBar *>(QApplication::activeModalWidget());
        if (!box || clicked)
            return;
        // Set before the click, so that a further tick of the timer cannot press the button a
        // second time while the box is closing.
        clicked = true;
        shownText = box->text();
        QTest::mouseClick(box->sureButton(), Qt::LeftButton);
    });
    // Has to run before the button is clicked, or nothing would be there to close the box.
    poll.start(20);
    QTest::mouseClick(button->storeButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(clicked, 10000);
    // Waits until the box is gone, since a modal window would keep the next clicks from reaching
    // the store.
    QTRY_VERIFY(!QApplication::activeModalWidget());
    poll.stop();
    QCOMPARE(shownText, QStringLiteral("\n\n    收藏成功！\n"));
    // The id is that of the single row which the search left, so the button collects the item of
    // its own row.
    QCOMPARE(desk().values(QStringLiteral("collectRes"), QStringLiteral("res_id")), QStringList{"r0007"});

    // The statistics tab's resource upload button opens the portal page.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(3).center());
    QCOMPARE(store->tabWidget()->currentIndex(), 3);
    QTest::mouseClick(store->btn_Resoure, Qt::LeftButton);
    QCOMPARE(urls.opened.size(), 1);
    QVERIFY(urls.opened.first().toString().endsWith(QStringLiteral("&type=upload_res")));
    store->close();
}

// The moc file is included at the end because the class with Q_OBJECT is defined in this source
// file and not in a header.
KOVA_TEST_MAIN(tst_storefilters)
#include "tst_storefilters.moc"
