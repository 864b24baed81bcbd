/*
 * Builds in memory the sample content of a cloud service: accounts, schools, applications,
 * resources, chapters and sync lists, together with the files their paths lead to. The constructor
 * runs the filling methods in a fixed order, because later ones add to or index into lists made by
 * earlier ones. Records and contents meet in the shared files map, where a path written into a
 * record is the key of the matching file, held either as real bytes or as a size and a seed.
 * Afterwards the data is reached through one constant instance, and the lookups scan the lists and
 * hand out pointers into them.
 */
#include "localcloud/CloudData.h"

#include <QCryptographicHash>
#include <QVector>

// Has 34 characters, the same length as the ids that addApps derives for the other applications.
// It is both the id of the client's own record and an entry in a sync list.
const char *CloudData::ClientAppId = "9667a51b0b196077a7d755249dbe0a9be8";
const char *CloudData::HandwritingPackagePath =
    "/group4/M00/29/47/Clk8eFHvb5GAVpkKCC9Hvz_1NPA360.zip";

QByteArray CloudData::installerScript(const QString &name, int variant)
{
    // Installers record themselves with the registry tool the client puts on their PATH:
    // 0 writes the value named after the application, 1 writes "demo" instead, 2 writes
    // nothing, 3 writes the value and then fails with exit code 3.
    const QByteArray key = "'HKEY_LOCAL_MACHINE\\SOFTWARE\\" + name.toUtf8() + "'";
    QByteArray script = "#!/bin/sh\n# installer of " + name.toUtf8() + "\n";
    // In 0 and 1 a failed registry write ends the script with code 1. The last branch has no such
    // check, so it ends with 3 whether or not the write worked, and it also takes any variant
    // outside 0 to 2.
    switch (variant) {
    case 0: script += "kova-reg set " + key + " '" + name.toUtf8() + "' installed || exit 1\nexit 0\n"; break;
    case 1: script += "kova-reg set " + key + " demo installed || exit 1\nexit 0\n"; break;
    case 2: script += "exit 0\n"; break;
    default: script += "kova-reg set " + key + " '" + name.toUtf8() + "' installed\nexit 3\n"; break;
    }
    return script;
}

// Gives the MD5 of the UTF-8 password as 32 hex digits. They are in lower case, so an exact
// comparison needs the other side in lower case as well.
QString CloudUser::passwordHash() const
{
    return QString::fromLatin1(
        QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Md5).toHex());
}

// Accepts any of the three names of an account, compared exactly and with regard to case. The
// empty login is refused first, since it would otherwise match a user whose name, e-mail or code
// is blank. The account's state plays no part, so a locked account matches too and the caller has
// to look at the state.
bool CloudUser::hasLogin(const QString &login) const
{
    return !login.isEmpty() && (login == name || login == email || login == code);
}

const CloudData &CloudData::instance()
{
    // Built at the first call, which therefore bears the cost of making all the zips and pictures.
    // The language guarantees a single initialisation even if several threads arrive together, and
    // being const the data can be read without changing under the reader.
    static const CloudData data;
    return data;
}

CloudData::CloudData()
{
    // The order matters. addChaptersAndSync picks applications by index, so addApps must have run.
    // It also adds resources with paths of their own, and addResources ends with a pass that sets
    // the paths of everything then in the list, so running it later would overwrite them.
    addUsers();
    addDeskFamilies();
    addApps();
    addResources();
    addChaptersAndSync();

    const QStringList primary = {QStringLiteral("G0003"), QStringLiteral("G0004"),
                                 QStringLiteral("G0005"), QStringLiteral("G0006"),
                                 QStringLiteral("G0007"), QStringLiteral("G0008")};
    // Links each grade key to its stage: G0003 to G0008 belong to HAI006, G0009 to G0011 to
    // HAI007, G0012 to G0014 to HAI008, and HAI003 to HAI005 to HAI002. The resources made in
    // addResources that name a grade carry the stage given here, so a change to this map needs the
    // same change there.
    for (const QString &g : primary)
        stageOfGrade.insert(g, QStringLiteral("HAI006"));
    for (const char *g : {"G0009", "G0010", "G0011"})
        stageOfGrade.insert(QLatin1String(g), QStringLiteral("HAI007"));
    for (const char *g : {"G0012", "G0013", "G0014"})
        stageOfGrade.insert(QLatin1String(g), QStringLiteral("HAI008"));
    for (const char *g : {"HAI003", "HAI004", "HAI005"})
        stageOfGrade.insert(QLatin1String(g), QStringLiteral("HAI002"));

    // No application or resource record points at this zip; it is found by its constant path
    // alone.
    FixtureFile handwriting;
    handwriting.bytes = FixtureFiles::zip({
        {QStringLiteral("teachchinese/readme.txt"), QByteArray("stroke-order movies\n")},
        {QStringLiteral("teachchinese/一.swf"), FixtureFiles::pattern(7, 0, 4096)},
    });
    handwriting.contentType = QStringLiteral("application/zip");
    files.insert(QLatin1String(HandwritingPackagePath), handwriting);
}

// Adds the basic accounts, then their pictures, schools and the children of the parent account. A
// field left out of a block keeps the default of CloudUser. In these samples type 1 is a pupil, 2
// a teacher, 3 a parent and 7 the headmaster.
void CloudData::addUsers()
{
    CloudUser student;
    // Ids of these accounts are written out again elsewhere: 10001, 10002 and 10011 in
    // addChaptersAndSync, and 10002 as the owner of a resource in addResources. Changing one here
    // means changing it there too.
    student.id = QStringLiteral("10001");
    student.name = QStringLiteral("student");
    student.email = QStringLiteral("student@kova.test");
    student.code = QStringLiteral("S10001");
    student.type = QStringLiteral("1");
    student.realname = QStringLiteral("李小明");
    student.province = QStringLiteral("广东");
    student.city = QStringLiteral("深圳");
    student.tel = QStringLiteral("0755-2000001");
    student.wealth = QStringLiteral("50");
    student.integral = QStringLiteral("120");
    student.experience = QStringLiteral("30");
    // Each id here needs an entry in the schools list below, or school() returns null for it. This
    // pupil belongs to two schools, the case where a caller cannot simply take the first.
    student.schools = QStringList{QStringLiteral("S01"), QStringLiteral("S02")};
    student.grades = {{QStringLiteral("G0005"), QStringLiteral("三年级")}};
    student.gradeKeys = QStringList{QStringLiteral("G0005")};
    student.subjectKeys = QStringList{QStringLiteral("GS001")};
    student.subjects = {{QStringLiteral("GS001"), QStringLiteral("语文")}};
    student.unread = 1;
    users << student;

    CloudUser teacher;
    teacher.id = QStringLiteral("10002");
    teacher.name = QStringLiteral("teacher");
    teacher.email = QStringLiteral("teacher@kova.test");
    teacher.code = QStringLiteral("T10002");
    teacher.type = QStringLiteral("2");
    teacher.realname = QStringLiteral("王芳");
    teacher.sex = 2;
    teacher.province = QStringLiteral("广东");
    teacher.city = QStringLiteral("广州");
    teacher.tel = QStringLiteral("020-3000002");
    teacher.wealth = QStringLiteral("200");
    teacher.integral = QStringLiteral("500");
    teacher.experience = QStringLiteral("880");
    teacher.schools = QStringList{QStringLiteral("S01")};
    teacher.grades = {{QStringLiteral("G0003"), QStringLiteral("一年级")},
                      {QStringLiteral("G0004"), QStringLiteral("二年级")}};
    teacher.gradeKeys = QStringList{QStringLiteral("G0003"), QStringLiteral("G0004")};
    teacher.subjectKeys = QStringList{QStringLiteral("GS001"), QStringLiteral("GS002")};
    teacher.subjects = {{QStringLiteral("GS001"), QStringLiteral("语文")},
                        {QStringLiteral("GS002"), QStringLiteral("数学")}};
    teacher.unread = 3;
    users << teacher;

    // Has no school, grade or subject of its own; its link to a school runs through the children
    // list, which joins it to pupils by id.
    CloudUser parent;
    parent.id = QStringLiteral("10003");
    parent.name = QStringLiteral("parent");
    parent.email = QStringLiteral("parent@kova.test");
    parent.code = QStringLiteral("P10003");
    parent.type = QStringLiteral("3");
    parent.realname = QStringLiteral("李建国");
    parent.province = QStringLiteral("广东");
    parent.city = QStringLiteral("深圳");
    parent.wealth = QStringLiteral("10");
    parent.integral = QStringLiteral("20");
    parent.experience = QStringLiteral("5");
    users << parent;

    // Belongs to S03, the school that is entered below with an empty last field, so this account
    // leads a caller to a school without a path.
    CloudUser manager;
    manager.id = QStringLiteral("10007");
    manager.name = QStringLiteral("headmaster");
    manager.email = QStringLiteral("headmaster@kova.test");
    manager.code = QStringLiteral("M10007");
    manager.type = QStringLiteral("7");
    manager.realname = QStringLiteral("张校长");
    manager.wealth = QStringLiteral("0");
    manager.integral = QStringLiteral("0");
    manager.experience = QStringLiteral("0");
    manager.schools = QStringList{QStringLiteral("S03")};
    users << manager;

    // A kindergarten teacher: every grade is a kindergarten class.
    CloudUser kinder;
    kinder.id = QStringLiteral("10008");
    kinder.name = QStringLiteral("kinder");
    kinder.email = QStringLiteral("kinder@kova.test");
    kinder.code = QStringLiteral("T10008");
    kinder.type = QStringLiteral("2");
    kinder.realname = QStringLiteral("陈老师");
    kinder.sex = 2;
    kinder.wealth = QStringLiteral("30");
    kinder.integral = QStringLiteral("40");
    kinder.experience = QStringLiteral("12");
    kinder.schools = QStringList{QStringLiteral("S04")};
    kinder.grades = {{QStringLiteral("HAI003"), QStringLiteral("小班")},
                     {QStringLiteral("HAI005"), QStringLiteral("大班")}};
    // Holds one key although grades names two classes, so the two fields cannot be derived from
    // each other or walked with one index.
    kinder.gradeKeys = QStringList{QStringLiteral("HAI003")};
    kinder.subjectKeys = QStringList{QStringLiteral("HDS005")};
    kinder.subjects = {{QStringLiteral("HDS005"), QStringLiteral("语言")}};
    users << kinder;

    CloudUser inactive;
    inactive.id = QStringLiteral("10009");
    inactive.name = QStringLiteral("inactive");
    inactive.email = QStringLiteral("inactive@kova.test");
    inactive.code = QStringLiteral("S10009");
    inactive.type = QStringLiteral("1");
    inactive.realname = QStringLiteral("未激活");
    // This account and the locked one below are still returned by userByLogin, because hasLogin
    // ignores the state. Turning them away is left to whoever asks.
    inactive.state = CloudUser::NotActivated;
    users << inactive;

    CloudUser locked;
    locked.id = QStringLiteral("10010");
    locked.name = QStringLiteral("locked");
    locked.email = QStringLiteral("locked@kova.test");
    locked.code = QStringLiteral("S10010");
    locked.type = QStringLiteral("1");
    locked.realname = QStringLiteral("已锁定");
    locked.state = CloudUser::Locked;
    users << locked;

    // A teacher whose account lists much that this computer lacks.
    CloudUser syncing;
    syncing.id = QStringLiteral("10011");
    syncing.name = QStringLiteral("syncteacher");
    syncing.email = QStringLiteral("syncteacher@kova.test");
    syncing.code = QStringLiteral("T10011");
    syncing.type = QStringLiteral("2");
    syncing.realname = QStringLiteral("赵老师");
    syncing.wealth = QStringLiteral("60");
    syncing.integral = QStringLiteral("70");
    syncing.experience = QStringLiteral("80");
    syncing.schools = QStringList{QStringLiteral("S01")};
    users << syncing;

    // Covers the users present at this moment. The first gets /files/users/10001.png with seed
    // 200, the next seed 201 and so on. Accounts that addDeskFamilies adds later have no file
    // under such a path.
    for (int i = 0; i < users.size(); ++i) {
        FixtureFile picture;
        picture.bytes = FixtureFiles::picture(96, 96, quint32(i + 200));
        picture.contentType = QStringLiteral("image/png");
        files.insert(QStringLiteral("/files/users/%1.png").arg(users.at(i).id), picture);
    }

    schools << CloudSchool{QStringLiteral("S01"), QStringLiteral("实验小学"), QStringLiteral("/school/S01/")}
            << CloudSchool{QStringLiteral("S02"), QStringLiteral("第二实验小学"), QStringLiteral("/school/S02/")}
            << CloudSchool{QStringLiteral("S03"), QStringLiteral("育才中学"), QString()}
            << CloudSchool{QStringLiteral("S04"), QStringLiteral("阳光幼儿园"), QStringLiteral("/school/S04/")};

    // Three different cases: a pupil with full class data, one whose class id and class name are
    // empty, and one with an empty grade name and the last flag off. Only the first has an
    // account; 10004 and 10005 are not in users, so userById gives null for them.
    children << CloudChild{parent.id, student.id, student.realname, QStringLiteral("C0302"),
                           QStringLiteral("三年级"), QStringLiteral("二班"), true}
             << CloudChild{parent.id, QStringLiteral("10004"), QStringLiteral("李小红"), QString(),
                           QStringLiteral("一年级"), QString(), true}
             << CloudChild{parent.id, QStringLiteral("10005"), QStringLiteral("李小刚"),
                           QStringLiteral("C0101"), QString(), QStringLiteral("一班"), false};
}

// Users of the role desktop's pages: two parents (two children in one school, one of
// them in no class; five children in five schools), their children, and a user of a
// type that has no page.
void CloudData::addDeskFamilies()
{
    schools << CloudSchool{QStringLiteral("S05"), QStringLiteral("城南小学"), QStringLiteral("/school/S05/")}
            << CloudSchool{QStringLiteral("S06"), QStringLiteral("城北小学"), QStringLiteral("/school/S06/")};
    // Fills the fields these accounts share from the few that differ. The code is "D" and the id,
    // as in D10020, and the three balances are set to "0" by one chained assignment. No picture
    // file is made here.
    auto addUser = [this](const QString &id, const QString &name, const QString &type, const QString &realname,
                          const QStringList &schoolIds) {
        CloudUser user;
        user.id = id;
        user.name = name;
        user.email = name + QStringLiteral("@kova.test");
        user.code = QStringLiteral("D") + id;
        user.type = type;
        user.realname = realname;
        user.wealth = user.integral = user.experience = QStringLiteral("0");
        user.schools = schoolIds;
        users << user;
    };
    addUser(QStringLiteral("10020"), QStringLiteral("parent2"), QStringLiteral("3"), QStringLiteral("周建华"), {});
    addUser(QStringLiteral("10021"), QStringLiteral("zhouming"), QStringLiteral("1"), QStringLiteral("周明"),
            {QStringLiteral("S05")});
    addUser(QStringLiteral("10022"), QStringLiteral("zhouliang"), QStringLiteral("1"), QStringLiteral("周亮"),
            {QStringLiteral("S05")});
    children << CloudChild{QStringLiteral("10020"), QStringLiteral("10021"), QStringLiteral("周明"),
                           QStringLiteral("C0501"), QStringLiteral("四年级"), QStringLiteral("一班"), true}
             << CloudChild{QStringLiteral("10020"), QStringLiteral("10022"), QStringLiteral("周亮"), QString(),
                           QStringLiteral("一年级"), QString(), true};

    addUser(QStringLiteral("10030"), QStringLiteral("parent5"), QStringLiteral("3"), QStringLiteral("吴国平"), {});
    // Runs parallel to names below: the loop reads both with the same index, so the two lists must
    // keep the same length. S03 is left out.
    const QStringList schoolIds = {QStringLiteral("S01"), QStringLiteral("S02"), QStringLiteral("S04"),
                                   QStringLiteral("S05"), QStringLiteral("S06")};
    const QStringList names = {QStringLiteral("吴一"), QStringLiteral("吴二"), QStringLiteral("吴三"),
                               QStringLiteral("吴四"), QStringLiteral("吴五")};
    // For i = 2 this makes user 10033 with login wu3 in school S04 and, under parent 10030, a
    // child in class C063. The same id goes into both records, which is what joins the child to
    // its account.
    for (int i = 0; i < names.size(); ++i) {
        const QString id = QString::number(10031 + i);
        addUser(id, QStringLiteral("wu%1").arg(i + 1), QStringLiteral("1"), names.at(i), {schoolIds.at(i)});
        children << CloudChild{QStringLiteral("10030"), id, names.at(i), QStringLiteral("C06%1").arg(i + 1),
                               QStringLiteral("%1年级").arg(i + 1), QStringLiteral("一班"), true};
    }

    addUser(QStringLiteral("10040"), QStringLiteral("visitor"), QStringLiteral("4"), QStringLiteral("访客"), {});
}

// Makes 70 store applications from two name lists, then the launch samples and last the client
// itself. Each property is worked out from the position n, mostly by remainders, so the data is
// the same on each run and the different cases are spread over the list. Inserting a name in the
// middle shifts ids, versions, prices and package kinds of all that follow, and also the entries
// that addChaptersAndSync picks by index. New names are best added with that in mind.
void CloudData::addApps()
{
    const QStringList commonNames = {
        QStringLiteral("画图板"), QStringLiteral("计算器"), QStringLiteral("记事本"),
        QStringLiteral("几何画板"), QStringLiteral("白板助手"), QStringLiteral("思维导图"),
        QStringLiteral("屏幕放大镜"), QStringLiteral("倒计时器"), QStringLiteral("随机点名"),
        QStringLiteral("英汉词典"), QStringLiteral("汉字笔顺"), QStringLiteral("拼音输入"),
        QStringLiteral("地球仪"), QStringLiteral("元素周期表"), QStringLiteral("函数绘图"),
        QStringLiteral("电路模拟"), QStringLiteral("乐谱播放器"), QStringLiteral("书法临摹"),
        QStringLiteral("天文星图"), QStringLiteral("单位换算"), QStringLiteral("课堂计时"),
        QStringLiteral("投票器"), QStringLiteral("分组器"), QStringLiteral("抢答器"),
        QStringLiteral("白板录播"), QStringLiteral("视频播放器"), QStringLiteral("图片浏览器"),
        QStringLiteral("截图工具"), QStringLiteral("文档阅读器"), QStringLiteral("压缩工具"),
        QStringLiteral("录音机"), QStringLiteral("调色板"), QStringLiteral("公式编辑器"),
        QStringLiteral("化学方程式"), QStringLiteral("物理实验台"), QStringLiteral("细胞图谱"),
        QStringLiteral("历史年表"), QStringLiteral("地形图"), QStringLiteral("听力训练"),
        QStringLiteral("口算练习"), QStringLiteral("古诗朗读"), QStringLiteral("成语接龙"),
        QStringLiteral("汉字听写"), QStringLiteral("音标练习"), QStringLiteral("课件制作")};
    // The texts are UTF-8 literals. Names hold Chinese and need fromUtf8, while stage and subject
    // are plain ASCII and can go through QLatin1String. An empty subject, as for the two
    // kindergarten entries, means the application belongs to a stage without a subject.
    struct SubjectApp { const char *name, *stage, *subject; };
    const QVector<SubjectApp> subjectApps = {
        {"小学语文识字", "HAI006", "GS001"}, {"小学数学口算", "HAI006", "GS002"},
        {"小学英语单词", "HAI006", "GS009"}, {"初中物理力学", "HAI007", "GS003"},
        {"初中化学实验", "HAI007", "GS004"}, {"初中生物显微镜", "HAI007", "GS008"},
        {"高中数学函数", "HAI008", "GS002"}, {"高中物理电磁", "HAI008", "GS003"},
        {"高中化学分子", "HAI008", "GS004"}, {"高中地理气候", "HAI008", "GS007"},
        {"幼儿认字卡", "HAI002", ""},        {"幼儿儿歌", "HAI002", ""},
        {"小学音乐节奏", "HAI006", "GS013"}, {"小学美术涂色", "HAI006", "GS015"},
        {"初中历史地图", "HAI007", "GS006"}, {"初中地理地球", "HAI007", "GS007"},
        {"高中英语阅读", "HAI008", "GS009"}, {"高中历史年代", "HAI008", "GS006"},
        {"小学科学观察", "HAI006", "HAJ004"}, {"初中信息技术", "HAI007", "GS018"},
        {"高中生物遗传", "HAI008", "GS008"}, {"小学品德与生活", "HAI006", "HAJ002"},
        {"初中思想品德", "HAI007", "HAJ003"}, {"高中政治常识", "HAI008", "GS005"},
        {"小学体育游戏", "HAI006", "HAJ007"}};

    // 45 common names and 25 subject entries, so n from 0 to 44 is common and 45 to 69 reads
    // subjectApps at n - 45.
    const int total = commonNames.size() + subjectApps.size();
    for (int n = 0; n < total; ++n) {
        CloudApp app;
        const bool common = n < commonNames.size();
        const QByteArray seed = "kova-app-" + QByteArray::number(n);
        // The 32 hex digits of the MD5 are followed by n as two more, giving 34 characters. For n
        // = 46 the id ends in 2e. The remainder by 256 keeps the ending at two digits however long
        // the list grows.
        app.id = QString::fromLatin1(QCryptographicHash::hash(seed, QCryptographicHash::Md5).toHex())
            + QStringLiteral("%1").arg(n % 256, 2, 16, QLatin1Char('0'));
        app.common = common;
        if (common) {
            app.name = commonNames.at(n);
        } else {
            const SubjectApp &s = subjectApps.at(n - commonNames.size());
            app.name = QString::fromUtf8(s.name);
            app.stage = QLatin1String(s.stage);
            app.subject = QLatin1String(s.subject);
        }
        app.info = app.name + QStringLiteral("：课堂上好用的小工具。");
        // Cycles through 1.1.0, 1.2.0 and 1.3.0, so neighbouring applications differ in version.
        app.version = QStringLiteral("1.%1.0").arg(n % 3 + 1);
        app.mainProgram = QStringLiteral("app%1.exe").arg(n, 2, 10, QLatin1Char('0'));
        if (n % 5 == 2)
            app.parameters = QStringLiteral("-fullscreen,-lang zh");
        // Every fourth application, from n = 3 on, is kind 2 with a setup program; the others are
        // kind 3 with a zip. The name chosen here and the content made further down both follow
        // this kind and must agree.
        app.packageKind = n % 4 == 3 ? QStringLiteral("2") : QStringLiteral("3");
        app.packageName = app.packageKind == QLatin1String("2")
            ? QStringLiteral("setup%1.exe").arg(n, 2, 10, QLatin1Char('0'))
            : QStringLiteral("app%1.zip").arg(n, 2, 10, QLatin1Char('0'));
        // Gives a points price of 10 to n = 1, 7, 13 and so on, and a pay price of 5 to n = 4, 10,
        // 16 and so on. The rest keep the defaults. The two special cases below come after the
        // switch because n = 7 would otherwise get its points class back.
        switch (n % 6) {
        case 1: app.classify = QStringLiteral("integral"); app.integralValue = QStringLiteral("10"); break;
        case 4: app.classify = QStringLiteral("pay"); app.integralValue = QStringLiteral("5"); break;
        default: break;
        }
        if (n == 5) {   // a points class that the zero price turns into "basis"
            app.classify = QStringLiteral("vip");
            app.integralValue = QStringLiteral("0");
        }
        if (n == 7) {   // no class at all
            app.classify = QString();
            app.integralValue = QStringLiteral("5");
        }
        // These applications offer an update in parts. Each row of updateFiles holds the served
        // path, the place inside the installed folder and a running number. For n = 5 the two
        // files have 4101 and 8197 bytes and the seeds 51 and 52, so neither size nor content is
        // shared.
        if (n % 4 == 1) {
            app.updatePart = QStringLiteral("0");
            for (int f = 1; f <= 2; ++f) {
                const QString path = QStringLiteral("/files/update/%1/file%2.dat").arg(app.id).arg(f);
                addPatternFile(path, 4096 * f + n, quint32(n * 10 + f));
                app.updateFiles << QStringList{path, QStringLiteral("data/file%1.dat").arg(f),
                                               QString::number(f)};
            }
        }
        // Finds the entry at index 46, the second subject application. The same one is in the sync
        // list of teacher 10002, which picks it by that index.
        if (!common && app.name == QStringLiteral("小学数学口算"))
            app.mustUpdate = QStringLiteral("1");

        // Everything belonging to one application lies under a folder named by its id, so equal
        // file names such as icon.png and res.zip do not collide between applications.
        const QString folder = QStringLiteral("/files/apps/%1/").arg(app.id);
        app.picFolder = folder;
        FixtureFile icon;
        icon.bytes = FixtureFiles::picture(64, 64, quint32(n));
        icon.contentType = QStringLiteral("image/png");
        files.insert(folder + QStringLiteral("icon.png"), icon);
        FixtureFile shot;
        shot.bytes = FixtureFiles::picture(320, 200, quint32(n + 100));
        shot.contentType = QStringLiteral("image/png");
        files.insert(folder + QStringLiteral("shot.png"), shot);

        FixtureFile archive;
        // Every second archive holds one top folder with a sub-folder, as packers make them.
        const QString top = n % 2 == 0 ? QStringLiteral("pkg%1/").arg(n, 2, 10, QLatin1Char('0')) : QString();
        // With n = 4 the files are pkg04/readme.txt, pkg04/app04.exe and pkg04/data/info.txt. With
        // n = 5 there is no top folder, and readme.txt and app05.exe lie at the root, so code that
        // unpacks has to cope with both shapes. The program is a small script that prints its own
        // name.
        QList<QPair<QString, QByteArray>> entries = {
            {top + QStringLiteral("readme.txt"), (app.name + QStringLiteral("\n")).toUtf8()},
            {top + app.mainProgram, QByteArray("#!/bin/sh\necho ") + app.mainProgram.toUtf8() + "\n"},
        };
        if (!top.isEmpty())
            entries.append({top + QStringLiteral("data/info.txt"), QByteArray("data\n")});
        archive.bytes = FixtureFiles::zip(entries);
        archive.contentType = QStringLiteral("application/zip");
        app.zipPath = folder + QStringLiteral("res.zip");
        // Taken from the finished bytes, so the size in the record agrees with what is served. A
        // change to the entries needs no number adjusted.
        app.zipSize = archive.bytes.size();
        files.insert(app.zipPath, archive);

        app.packagePath = folder + app.packageName;
        // The content follows the kind chosen above: a zip with the program under bin/, or a shell
        // script that plays the installer. In both cases packageSize is read from the bytes just
        // made.
        if (app.packageKind == QLatin1String("3")) {
            FixtureFile package;
            package.bytes = FixtureFiles::zip({{QStringLiteral("bin/") + app.mainProgram,
                                                FixtureFiles::pattern(quint32(n), 0, 2048)}});
            package.contentType = QStringLiteral("application/zip");
            app.packageSize = package.bytes.size();
            files.insert(app.packagePath, package);
        } else {
            FixtureFile installer;
            // Setup programs occur at n = 3, 7, 11, 15, 19 and so on, where n / 4 is 0, 1, 2, 3,
            // 4. The remainder then walks through the four script variants in turn, so n = 7
            // writes "demo" and n = 15 fails with code 3.
            installer.bytes = installerScript(app.name, n / 4 % 4);
            app.packageSize = installer.bytes.size();
            files.insert(app.packagePath, installer);
        }
        apps << app;
    }
    // Appended after the 70 store applications, so their indices 0 to 69 stay as they are.
    addLaunchApps();

    CloudApp client;
    client.id = QLatin1String(ClientAppId);
    client.name = QStringLiteral("TZDesk");
    client.info = QStringLiteral("教学桌面客户端");
    client.version = QStringLiteral("4.2.0");
    client.mainProgram = QStringLiteral("TZDesk.exe");
    client.packageKind = QStringLiteral("2");
    client.packageName = QStringLiteral("TZDeskSetup.exe");
    client.updatePart = QStringLiteral("0");
    // Keeps the client out of the store lists; app() still finds it by id, because that lookup
    // does not look at this flag.
    client.listed = false;
    const QString folder = QStringLiteral("/files/apps/%1/").arg(client.id);
    client.picFolder = folder;
    client.packagePath = folder + client.packageName;
    // This package is a generated file without stored bytes, so its size is fixed here and the
    // same value is handed to addPatternFile. Record and file would disagree if one were changed
    // alone.
    client.packageSize = 131072;
    addPatternFile(client.packagePath, client.packageSize, 900);
    client.upgradePath = folder + QStringLiteral("updateTZClient.exe");
    // The upgrade program and the new desktop updater are stand-ins that write down the
    // folder they were started in and what the update folder held.
    FixtureFile upgrade;
    upgrade.bytes = "#!/bin/sh\npwd > upgrade-ran.txt\n";
    files.insert(client.upgradePath, upgrade);
    client.zipPath = folder + QStringLiteral("res.zip");
    FixtureFile clientZip;
    clientZip.bytes = FixtureFiles::zip({{QStringLiteral("readme.txt"), QByteArray("TZDesk\n")}});
    client.zipSize = clientZip.bytes.size();
    files.insert(client.zipPath, clientZip);
    FixtureFile clientIcon;
    clientIcon.bytes = FixtureFiles::picture(64, 64, 999);
    clientIcon.contentType = QStringLiteral("image/png");
    files.insert(folder + QStringLiteral("icon.png"), clientIcon);
    int number = 1;
    // Two update files: TZDesk is generated with 20001 bytes and seed 951, updateTZDesk is a real
    // script. The counter gives them the numbers 1 and 2.
    for (const char *target : {"TZDesk", "updateTZDesk"}) {
        const QString path = QStringLiteral("/files/update/%1/%2").arg(client.id, QLatin1String(target));
        if (QLatin1String(target) == QLatin1String("updateTZDesk")) {
            FixtureFile updater;
            updater.bytes = "#!/bin/sh\n{ pwd; ls -A updatedesktopDir; } > updater-ran.txt\n";
            files.insert(path, updater);
        } else {
            addPatternFile(path, 20000 + number, quint32(950 + number));
        }
        // The counter is raised here, at the end of the pass, because the size and seed above use
        // its value for the current file.
        client.updateFiles << QStringList{path, QLatin1String(target), QString::number(number++)};
    }
    apps << client;
}

// Applications for the ways a program is started, kept out of the store lists so the
// lists stay as they are: one named by its "cmd.txt", one started with a ticket, and one
// whose program is no program at all, so it never comes up.
void CloudData::addLaunchApps()
{
    // The programs write where they ran and with what into "launched.txt" there. Each
    // archive makes two folders, so the install moves none of them up.
    const QByteArray recorder = "#!/bin/sh\n{ pwd; for a in \"$@\"; do echo \"[$a]\"; done; } > launched.txt\n";
    struct LaunchApp { const char *name, *encryption, *program; QList<QPair<QString, QByteArray>> entries; };
    const QVector<LaunchApp> launchApps = {
        {"命令启动", "0", "Call.exe",
         {{QStringLiteral("cmd.txt"), QStringLiteral("命令启动/bin/run.sh -a \"b c\"\n").toUtf8()},
          {QStringLiteral("bin/run.sh"), recorder}, {QStringLiteral("doc/readme.txt"), QByteArray("命令启动\n")}}},
        {"凭证启动", "1", "Demo.exe",
         {{QStringLiteral("Demo/Demo.exe"), recorder}, {QStringLiteral("doc/readme.txt"), QByteArray("凭证启动\n")}}},
        {"无法启动", "0", "broken.exe", {{QStringLiteral("broken.exe"), QByteArray("this is not a program\n")}}},
    };
    for (int n = 0; n < launchApps.size(); ++n) {
        const LaunchApp &l = launchApps.at(n);
        CloudApp app;
        app.id = launchAppId(n);
        app.name = QString::fromUtf8(l.name);
        app.info = app.name + QStringLiteral("：启动方式样例。");
        app.version = QStringLiteral("1.0.0");
        app.encryption = QLatin1String(l.encryption);
        app.mainProgram = QLatin1String(l.program);
        app.packageKind = QStringLiteral("3");
        app.packageName = QStringLiteral("launch%1.zip").arg(n);
        app.listed = false;
        const QString folder = QStringLiteral("/files/apps/%1/").arg(app.id);
        app.picFolder = folder;
        FixtureFile icon;
        icon.bytes = FixtureFiles::picture(64, 64, quint32(700 + n));
        icon.contentType = QStringLiteral("image/png");
        files.insert(folder + QStringLiteral("icon.png"), icon);
        FixtureFile archive;
        archive.bytes = FixtureFiles::zip(l.entries);
        archive.contentType = QStringLiteral("application/zip");
        app.zipPath = folder + QStringLiteral("res.zip");
        app.zipSize = archive.bytes.size();
        files.insert(app.zipPath, archive);
        // The package carries just a readme. The program or command to start is in res.zip, so the
        // two archives of these applications are not interchangeable.
        FixtureFile package;
        package.bytes = FixtureFiles::zip({{QStringLiteral("readme.txt"), app.info.toUtf8()}});
        package.contentType = QStringLiteral("application/zip");
        app.packagePath = folder + app.packageName;
        app.packageSize = package.bytes.size();
        files.insert(app.packagePath, package);
        apps << app;
    }
}

// Follows the same scheme as the store applications but hashes another prefix, so number 0 here
// and number 0 there have different ids. The result depends on n alone, which lets a caller name a
// launch sample without searching the list.
QString CloudData::launchAppId(int n)
{
    const QByteArray seed = "kova-launch-" + QByteArray::number(n);
    return QString::fromLatin1(QCryptographicHash::hash(seed, QCryptographicHash::Md5).toHex())
        + QStringLiteral("%1").arg(n, 2, 16, QLatin1Char('0'));
}

// Collects 45 resources from several tables and then, in one last pass over the whole list, gives
// each its tag, text, thumbnail and file. Ids do not follow list positions: r0019 to r0031 are
// added before r0012 to r0018. As sizes and seeds come from the position, a resource inserted
// early changes the files of those behind it.
void CloudData::addResources()
{
    struct Row
    {
        const char *id, *title, *suffix, *type, *stage, *grade, *subject;
        const char *pay, *payValue, *view, *viewValue;
        bool recommended;
    };
    // Besides ordinary prices the table holds two odd ones, like applications 5 and 7: r0009 is of
    // class vip at price 0, and r0010 has prices but empty classes. Titles contain a space in
    // several rows, and the tag made below is the part before it.
    const QVector<Row> rows = {
        {"r0001", "三角形的面积", "doc", "4", "HAI006", "G0007", "GS002", "basis", "0", "basis", "0", true},
        {"r0002", "静夜思 教学设计", "doc", "3", "HAI006", "G0004", "GS001", "integral", "5", "basis", "0", true},
        {"r0003", "光合作用 课件", "ppt", "4", "HAI007", "G0010", "GS008", "pay", "2", "integral", "1", false},
        {"r0004", "春天的图画", "png", "26", "HAI002", "HAI004", "HDS004", "basis", "0", "basis", "0", true},
        {"r0005", "英语字母歌", "mp3", "31", "HAI006", "G0003", "GS009", "basis", "0", "basis", "0", true},
        {"r0006", "地球的自转", "swf", "1", "HAI007", "G0009", "GS007", "integral", "3", "basis", "0", false},
        {"r0007", "勾股定理 练习题", "pdf", "HAH006", "HAI007", "G0010", "GS002", "basis", "0", "basis", "0", false},
        {"r0008", "化学元素周期表", "png", "26", "HAI008", "G0012", "GS004", "basis", "0", "basis", "0", true},
        {"r0009", "小数的加法", "doc", "4", "HAI006", "G0006", "GS002", "vip", "0", "vip", "0", false},
        {"r0010", "古诗两首 朗读", "mp3", "31", "HAI006", "G0005", "GS001", "", "5", "", "3", false},
        {"r0011", "牛顿第一定律", "ppt", "4", "HAI007", "G0010", "GS003", "pay", "1", "basis", "0", true},
    };
    int n = 0;
    for (const Row &row : rows) {
        CloudResource r;
        r.id = QLatin1String(row.id);
        r.title = QString::fromUtf8(row.title);
        r.suffix = QLatin1String(row.suffix);
        r.type = QLatin1String(row.type);
        r.stage = QLatin1String(row.stage);
        r.grade = QLatin1String(row.grade);
        r.subject = QLatin1String(row.subject);
        r.payClassify = QLatin1String(row.pay);
        r.payValue = QLatin1String(row.payValue);
        r.viewType = QLatin1String(row.view);
        r.viewValue = QLatin1String(row.viewValue);
        r.recommended = row.recommended;
        if (r.id == QLatin1String("r0001"))
            r.ownerId = QStringLiteral("10002");   // the teacher's own upload
        resources << r;
        ++n;
    }
    // A second page of the all-resources list.
    const QStringList more = {
        QStringLiteral("小学语文 阅读材料"), QStringLiteral("口算 每日一练"),
        QStringLiteral("英语 情景对话"), QStringLiteral("看图写话"), QStringLiteral("认识钟表"),
        QStringLiteral("我们的校园"), QStringLiteral("小蝌蚪找妈妈"), QStringLiteral("乘法口诀表"),
        QStringLiteral("美丽的秋天"), QStringLiteral("长方形和正方形"), QStringLiteral("拼音 复习"),
        QStringLiteral("植物的种子")};
    const QStringList suffixes = {QStringLiteral("doc"), QStringLiteral("ppt"),
                                  QStringLiteral("png"), QStringLiteral("mp3")};
    const QStringList types = {QStringLiteral("4"), QStringLiteral("4"), QStringLiteral("26"),
                               QStringLiteral("31")};
    // Numbering starts at 19 because r0012 to r0018 are used by the media table below. Suffix and
    // type are read with the same remainder and so stay paired, such as png with 26. For i = 7
    // this gives r0026 as an mp3 of type 31 in grade G0004 and subject GS002, not recommended.
    for (int i = 0; i < more.size(); ++i) {
        CloudResource r;
        r.id = QStringLiteral("r%1").arg(19 + i, 4, 10, QLatin1Char('0'));
        r.title = more.at(i) + QStringLiteral(" %1").arg(i + 1);
        r.suffix = suffixes.at(i % 4);
        r.type = types.at(i % 4);
        r.stage = QStringLiteral("HAI006");
        r.grade = QStringLiteral("G%1").arg(3 + i % 6, 4, 10, QLatin1Char('0'));
        r.subject = i % 2 ? QStringLiteral("GS002") : QStringLiteral("GS001");
        r.recommended = i % 3 == 0;
        resources << r;
    }
    CloudResource song;
    song.id = QStringLiteral("r0031");
    song.title = QStringLiteral("儿歌 小星星");
    song.suffix = QStringLiteral("mp3");
    // Other mp3 resources here have type 31, so the type cannot be derived from the suffix.
    song.type = QStringLiteral("1");
    song.stage = QStringLiteral("HAI002");
    song.grade = QStringLiteral("HAI003");
    song.subject = QStringLiteral("HDS005");
    resources << song;

    struct Media { const char *id, *vid, *title, *type, *stage, *grade, *subject, *isLab, *labType; };
    // A row with a second id is a video and one without is a lab. The videos fill r0012 to r0014
    // and the labs r0015 to r0018.
    const QVector<Media> media = {
        {"r0012", "v0012", "分数的初步认识 名师课堂", "34", "HAI006", "G0005", "GS002", "0", ""},
        {"r0013", "v0013", "植物的一生", "34", "HAI006", "G0005", "HAJ004", "0", ""},
        {"r0014", "v0014", "英语口语 第一课", "34", "HAI006", "G0003", "GS009", "0", ""},
        {"r0015", "", "虚拟电路实验", "39", "HAI007", "G0011", "GS003", "1", "虚拟"},
        {"r0016", "", "仿真化学反应", "39", "HAI008", "G0013", "GS004", "1", "仿真"},
        {"r0017", "", "显微镜观察细胞", "39", "HAI007", "G0009", "GS008", "1", "虚拟"},
        {"r0018", "", "单摆运动仿真", "39", "HAI008", "G0012", "GS003", "1", "仿真"},
    };
    for (const Media &m : media) {
        CloudResource r;
        r.id = QLatin1String(m.id);
        r.title = QString::fromUtf8(m.title);
        r.type = QLatin1String(m.type);
        r.stage = QLatin1String(m.stage);
        r.grade = QLatin1String(m.grade);
        r.subject = QLatin1String(m.subject);
        // Tests the first character, so the empty string counts as no video id. The two branches
        // also set different suffixes, and the suffix decides below which kind of file is made.
        if (*m.vid) {
            r.isVideo = QStringLiteral("1");
            r.vId = QLatin1String(m.vid);
            r.suffix = QStringLiteral("flv");
            r.baseinfoProperty = QStringLiteral("名师课堂");
            r.groupProperty = QStringLiteral("优质课");
            // r0013 is the video that may not be downloaded, and it costs 2 points to view as
            // well. r0014 is the one left out of the recommended ones.
            r.isDownload = r.id == QLatin1String("r0013") ? QStringLiteral("0") : QStringLiteral("1");
            r.recommended = r.id != QLatin1String("r0014");
            if (r.id == QLatin1String("r0013")) {
                r.viewType = QStringLiteral("integral");
                r.viewValue = QStringLiteral("2");
            }
            // Its play address cannot be resolved: the list keeps the item's own.
            r.videoResolvable = r.id != QLatin1String("r0014");
        } else {
            r.isLab = QLatin1String(m.isLab);
            r.labType = QString::fromUtf8(m.labType);
            r.suffix = QStringLiteral("zip");
            // Two of the four labs are recommended, and r0018 also costs 4 points, so free and
            // priced labs both occur.
            r.recommended = r.id == QLatin1String("r0015") || r.id == QLatin1String("r0018");
            if (r.id == QLatin1String("r0018")) {
                r.payClassify = QStringLiteral("integral");
                r.payValue = QStringLiteral("4");
            }
        }
        resources << r;
    }

    // A third page of the all-resources list: Chinese titles of every length, from one
    // character to more than a table row shows.
    const QString words = QStringLiteral("春眠不觉晓处处闻啼鸟夜来风雨声花落知多少床前明月光疑是地上霜举头望明月低头思故乡");
    // The text above has exactly 40 characters, so the last length takes all of it and a larger
    // one would give no longer title. With i = 4 the length is 8 and the resource is r0036. Each
    // of these characters is a single QChar, so left() counts whole characters.
    const int lengths[] = {1, 2, 3, 5, 8, 12, 13, 16, 20, 25, 30, 40};
    for (int i = 0; i < int(sizeof lengths / sizeof *lengths); ++i) {
        CloudResource r;
        r.id = QStringLiteral("r%1").arg(32 + i, 4, 10, QLatin1Char('0'));
        r.title = words.left(lengths[i]);
        r.suffix = QStringLiteral("doc");
        r.type = QStringLiteral("4");
        r.stage = QStringLiteral("HAI008");
        r.grade = QStringLiteral("G0014");
        r.subject = QStringLiteral("GS001");
        resources << r;
    }

    // Not in any list: a title with every character a file name cannot hold and no
    // thumbnail, and a plain one with a thumbnail.
    CloudResource marks;
    marks.id = QStringLiteral("r0901");
    marks.title = QStringLiteral("课件 a?b/c\\d:e*f\"g<h>i|j");
    marks.suffix = QStringLiteral("mp4");
    marks.type = QStringLiteral("34");
    marks.listed = false;
    resources << marks;
    CloudResource plain;
    plain.id = QStringLiteral("r0902");
    plain.title = QStringLiteral("看图说话");
    plain.suffix = QStringLiteral("doc");
    plain.type = QStringLiteral("4");
    plain.listed = false;
    resources << plain;

    // Must stay behind the last resource added in this method, or a later one would have no file.
    // The element is taken by reference so that the changes land in the list, and nothing may be
    // appended inside the loop while that reference is in use.
    for (int i = 0; i < resources.size(); ++i) {
        CloudResource &r = resources[i];
        // The part of the title before the first space, "静夜思" for "静夜思 教学设计". A title without a
        // space is used whole.
        r.tag = r.title.section(QLatin1Char(' '), 0, 0);
        r.content = QStringLiteral("%1。适合课堂展示与课后复习。").arg(r.title);
        r.property = QStringLiteral("公开");
        if (r.id != QLatin1String("r0901")) {
            r.thumbPath = QStringLiteral("/files/thumbs/%1.png").arg(r.id);
            FixtureFile thumb;
            thumb.bytes = FixtureFiles::picture(121, 91, quint32(i + 300));
            thumb.contentType = QStringLiteral("image/png");
            files.insert(r.thumbPath, thumb);
        }

        // Videos are filed under the video id, not the resource id. r0012 stands at index 24, so
        // it gets /files/video/v0012.flv with 324000 bytes. The continue is needed because the
        // lines below would replace that path with one under /files/res/.
        if (r.isVideo == QLatin1String("1")) {
            r.filePath = QStringLiteral("/files/video/%1.flv").arg(r.vId);
            r.size = 300000 + i * 1000;
            addPatternFile(r.filePath, r.size, quint32(i + 700));
            continue;
        }
        // Built from id and suffix, so characters in a title that a file name cannot hold do not
        // reach the path.
        r.filePath = QStringLiteral("/files/res/%1.%2").arg(r.id, r.suffix);
        // A picture or a lab has to open as what it is, so real bytes are made and the size is
        // read from them afterwards. For the other suffixes a generated file is enough, and there
        // the size is chosen first: 40000 bytes for r0001 at index 0, 43000 for r0002 at index 1.
        if (r.suffix == QLatin1String("png")) {
            FixtureFile picture;
            picture.bytes = FixtureFiles::picture(480, 320, quint32(i + 400));
            picture.contentType = QStringLiteral("image/png");
            r.size = picture.bytes.size();
            files.insert(r.filePath, picture);
        } else if (r.suffix == QLatin1String("zip")) {
            FixtureFile lab;
            lab.bytes = FixtureFiles::zip({{QStringLiteral("lab/index.html"),
                                            (QStringLiteral("<h1>%1</h1>\n").arg(r.title)).toUtf8()}});
            lab.contentType = QStringLiteral("application/zip");
            r.size = lab.bytes.size();
            files.insert(r.filePath, lab);
        } else {
            r.size = 40000 + i * 3000;
            addPatternFile(r.filePath, r.size, quint32(i + 600));
        }
    }
    // A lesson file of its own name, for the resource path rules.
    addPatternFile(QStringLiteral("/files/res/lesson.mp4"), 30000, 801);
}

void CloudData::addChaptersAndSync()
{
    // Each row gives subject, own id, parent id and title. Parent "0" marks a top chapter, so 101
    // and 102 hang under 100. Ids are not reused between the two subjects, and parents stand
    // before their children.
    chapters << CloudChapter{QStringLiteral("GS001"), QStringLiteral("100"), QStringLiteral("0"), QStringLiteral("第一单元")}
             << CloudChapter{QStringLiteral("GS001"), QStringLiteral("101"), QStringLiteral("100"), QStringLiteral("1 春晓")}
             << CloudChapter{QStringLiteral("GS001"), QStringLiteral("102"), QStringLiteral("100"), QStringLiteral("2 静夜思")}
             << CloudChapter{QStringLiteral("GS001"), QStringLiteral("200"), QStringLiteral("0"), QStringLiteral("第二单元")}
             << CloudChapter{QStringLiteral("GS001"), QStringLiteral("201"), QStringLiteral("200"), QStringLiteral("3 小小的船")}
             << CloudChapter{QStringLiteral("GS002"), QStringLiteral("300"), QStringLiteral("0"), QStringLiteral("第一单元 认识数字")}
             << CloudChapter{QStringLiteral("GS002"), QStringLiteral("301"), QStringLiteral("300"), QStringLiteral("1-5的认识")}
             << CloudChapter{QStringLiteral("GS002"), QStringLiteral("302"), QStringLiteral("300"), QStringLiteral("0的认识")}
             << CloudChapter{QStringLiteral("GS002"), QStringLiteral("400"), QStringLiteral("0"), QStringLiteral("第二单元 加法")};

    // Must equal the ids given in addUsers; nothing here checks that they exist.
    const QString teacher = QStringLiteral("10002");
    const QString student = QStringLiteral("10001");
    // Names an account, an item and the kind of the item. The video is entered by its video id
    // v0012 and not as r0012, which resource() can still resolve. The indices 0, 46 and 2 refer to
    // the order made in addApps, and at() needs that list to be filled already.
    sync << SyncEntry{teacher, apps.at(0).id, QStringLiteral("app")}
         << SyncEntry{teacher, apps.at(46).id, QStringLiteral("app")}
         << SyncEntry{teacher, QStringLiteral("r0001"), QStringLiteral("res")}
         << SyncEntry{teacher, QStringLiteral("v0012"), QStringLiteral("video")}
         << SyncEntry{teacher, QStringLiteral("r0015"), QStringLiteral("lab")}
         << SyncEntry{student, QStringLiteral("r0005"), QStringLiteral("res")}
         << SyncEntry{student, apps.at(2).id, QStringLiteral("app")};

    // The synchronising teacher: 25 applications and the client itself, 45 resources of
    // every kind, none of them in the store lists.
    const QString syncing = QStringLiteral("10011");
    // The first 25 applications, all from the common names, so they have neither stage nor
    // subject.
    for (int i = 0; i < 25; ++i)
        sync << SyncEntry{syncing, apps.at(i).id, QStringLiteral("app")};
    sync << SyncEntry{syncing, QLatin1String(ClientAppId), QStringLiteral("app")};
    const QStringList kinds = {QStringLiteral("res"), QStringLiteral("video"), QStringLiteral("lab")};
    // The kinds take turns, which makes 15 of each. For i = 1 this is the video s0002 with video
    // id sv0002, 2100 bytes at /files/sync/s0002.flv. These resources come after the last pass in
    // addResources and so have no tag, content text or thumbnail path from it.
    for (int i = 0; i < 45; ++i) {
        CloudResource r;
        r.id = QStringLiteral("s%1").arg(i + 1, 4, 10, QLatin1Char('0'));
        const QString kind = kinds.at(i % 3);
        r.title = QStringLiteral("同步资源 %1").arg(i + 1);
        r.listed = false;
        r.property = QStringLiteral("公开");
        if (kind == QLatin1String("video")) {
            r.isVideo = QStringLiteral("1");
            r.vId = QStringLiteral("sv%1").arg(i + 1, 4, 10, QLatin1Char('0'));
            r.suffix = QStringLiteral("flv");
            r.type = QStringLiteral("34");
        } else if (kind == QLatin1String("lab")) {
            r.isLab = QStringLiteral("1");
            r.suffix = QStringLiteral("zip");
            r.type = QStringLiteral("39");
        } else {
            r.suffix = QStringLiteral("doc");
            r.type = QStringLiteral("4");
        }
        r.filePath = QStringLiteral("/files/sync/%1.%2").arg(r.id, r.suffix);
        r.size = 2000 + i * 100;
        // Here the zip of a lab is also a generated file of a set size, unlike the labs in
        // addResources, which are built as real archives.
        addPatternFile(r.filePath, r.size, quint32(900 + i));
        resources << r;
        // Videos are entered by resource id here, s0002 and not sv0002, whereas the entry of
        // teacher 10002 above uses the video id. Code reading the sync list has to accept both
        // forms.
        sync << SyncEntry{syncing, r.id, kind};
    }

    // Resource ids throughout, so the video is listed as r0012 and not by its video id.
    initialCollections.insert(teacher, QStringList{QStringLiteral("r0002"), QStringLiteral("r0012"),
                                                   QStringLiteral("r0015")});
}

// Registers a file by size and seed without storing any bytes, which keeps large downloads cheap
// to hold. The caller must put the same size into its own record, as nothing compares the two. A
// path that is already present is replaced by the new entry.
void CloudData::addPatternFile(const QString &path, qint64 size, quint32 seed)
{
    FixtureFile file;
    file.generatedSize = size;
    file.seed = seed;
    files.insert(path, file);
}

// Returns the first account that accepts the login, or null if none does, which includes the empty
// login. The pointer leads into the users list and is good as long as that list is not changed;
// the instance from instance() is const, so there it lasts.
const CloudUser *CloudData::userByLogin(const QString &login) const
{
    for (const CloudUser &user : users) {
        if (user.hasLogin(login))
            return &user;
    }
    return nullptr;
}

// Null is a normal answer, for example for 10004, a child that has no account. Callers that start
// from the children list must check for it.
const CloudUser *CloudData::userById(const QString &id) const
{
    for (const CloudUser &user : users) {
        if (user.id == id)
            return &user;
    }
    return nullptr;
}

// Null for an unknown id. A school that is found may still have an empty path, as S03 does.
const CloudSchool *CloudData::school(const QString &id) const
{
    for (const CloudSchool &s : schools) {
        if (s.id == id)
            return &s;
    }
    return nullptr;
}

// Searches listed and unlisted applications alike, so the client and the launch samples are found
// although the store lists leave them out.
const CloudApp *CloudData::app(const QString &id) const
{
    for (const CloudApp &a : apps) {
        if (a.id == id)
            return &a;
    }
    return nullptr;
}

// Takes either id, so r0012 and v0012 lead to the same record. The check for an empty video id is
// needed because most lookups pass over resources without one, and an empty argument would
// otherwise match the first of them.
const CloudResource *CloudData::resource(const QString &idOrVideoId) const
{
    for (const CloudResource &r : resources) {
        if (r.id == idOrVideoId || (!r.vId.isEmpty() && r.vId == idOrVideoId))
            return &r;
    }
    return nullptr;
}

// Compares dotted versions part by part as numbers and returns -1, 0 or 1. Thus 1.10.0 is newer
// than 1.9.0, which a text comparison would reverse. The shorter version is filled up with zeros,
// so 1.2 equals 1.2.0. A part that is not a number counts as 0 because toInt() returns 0 on
// failure, and an empty version therefore equals 0.
int CloudData::compareVersions(const QString &a, const QString &b)
{
    const QStringList left = a.split(QLatin1Char('.'));
    const QStringList right = b.split(QLatin1Char('.'));
    for (int i = 0; i < qMax(left.size(), right.size()); ++i) {
        const int l = i < left.size() ? left.at(i).toInt() : 0;
        const int r = i < right.size() ? right.at(i).toInt() : 0;
        if (l != r)
            return l < r ? -1 : 1;
    }
    return 0;
}
