// Users whose own period the resource store works out: a teacher of several grades in
// several periods, and parents whose children's grade names the store must read.
#include "localcloud/CloudData.h"

void CloudData::addStoreFilterUsers()
{
    auto makeUser = [](const QString &id, const QString &name, const QString &type, const QString &realname) {
        CloudUser user;
        user.id = id;
        user.name = name;
        user.email = name + QStringLiteral("@kova.test");
        user.code = QStringLiteral("F") + id;
        user.type = type;
        user.realname = realname;
        user.wealth = user.integral = user.experience = QStringLiteral("0");
        return user;
    };
    // Grades in three periods, listed in no order: "G0012" sorts last.
    CloudUser teacher = makeUser(QStringLiteral("10050"), QStringLiteral("gradesteacher"), QStringLiteral("2"),
                                 QStringLiteral("孙老师"));
    teacher.gradeKeys = QStringList{QStringLiteral("G0009"), QStringLiteral("G0012"), QStringLiteral("G0003")};
    teacher.subjectKeys = QStringList{QStringLiteral("GS002"), QStringLiteral("GS003"), QStringLiteral("GS001")};
    users << teacher;

    // The first child has no grade name; the first one with a grade is in "高一".
    users << makeUser(QStringLiteral("10051"), QStringLiteral("highparent"), QStringLiteral("3"),
                      QStringLiteral("钱爸爸"));
    children << CloudChild{QStringLiteral("10051"), QStringLiteral("10053"), QStringLiteral("钱小一"),
                           QStringLiteral("C0801"), QString(), QStringLiteral("一班"), false}
             << CloudChild{QStringLiteral("10051"), QStringLiteral("10054"), QStringLiteral("钱小二"),
                           QStringLiteral("C0802"), QStringLiteral("高一"), QStringLiteral("二班"), true};

    // A grade name that is none of the store's labels.
    users << makeUser(QStringLiteral("10052"), QStringLiteral("oddparent"), QStringLiteral("3"),
                      QStringLiteral("冯妈妈"));
    children << CloudChild{QStringLiteral("10052"), QStringLiteral("10055"), QStringLiteral("冯小明"),
                           QStringLiteral("C0901"), QStringLiteral("初一"), QStringLiteral("一班"), true};
}
