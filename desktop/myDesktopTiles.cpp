// The role desktop's pages: which tiles each user type sees, their addresses and how
// a page is laid out.
#include "desktop/myDesktop.h"

#include "desktop/DeskGrid.h"
#include "main/ProgramGlobals.h"
#include "desktop/myDeskButton.h"

#include <QCoreApplication>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Keeps a character such as & in a password from starting a new field: "a&b" becomes "a%26b". The
// encoded result is pure ASCII, so reading it as Latin-1 loses nothing.
QString myDeskEncoded(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

// %1 to %4 replaced in one pass: a value is never read for placeholders itself, and a
// template without %1 does not shift the others.
QString myDeskFill(const QString &pageTemplate, const QStringList &values)
{
    QString filled;
    filled.reserve(pageTemplate.size() + 64);
    for (int i = 0; i < pageTemplate.size(); ++i) {
        const QChar c = pageTemplate.at(i);
        if (c == QLatin1Char('%') && i + 1 < pageTemplate.size()) {
            // digitValue gives -1 for a character that is no digit, so such a percent sign is
            // copied as it stands.
            const int n = pageTemplate.at(i + 1).digitValue();
            // A second digit means this is no placeholder: "%20" in a template stays "%20" instead
            // of becoming the second value followed by 0.
            const bool longer = i + 2 < pageTemplate.size() && pageTemplate.at(i + 2).isDigit();
            if (n >= 1 && n <= values.size() && !longer) {
                // Placeholders count from 1 and the list from 0. With the values "B" and "7",
                // "%1/p?u=%2" becomes "B/p?u=7"; the extra step of i skips the digit.
                filled += values.at(n - 1);
                ++i;
                continue;
            }
        }
        filled += c;
    }
    return filled;
}

QString myDeskFillUser(const QString &pageTemplate, const QString &base, const USERINFO &user,
                       const QString &pageId)
{
    // The base goes in unencoded because it is an address itself, and encoding would break its
    // colon and slashes.
    QStringList values{base, myDeskEncoded(user.UserID), myDeskEncoded(user.UserPwd)};
    if (pageTemplate.contains(QLatin1String("%4")))
        values << myDeskEncoded(pageId);
    return myDeskFill(pageTemplate, values);
}

}

QString myDeskAddress(const QString &pageTemplate, const QString &base, const USERINFO &user,
                      const QString &pageId)
{
    // The template is also the key into the translation catalogue, which takes a char string.
    // Without an entry there translate returns the key, so the template itself is filled.
    const QByteArray source = pageTemplate.toLocal8Bit();
    return myDeskFillUser(QCoreApplication::translate("myDesktop", source.constData()), base, user, pageId);
}

void myDesktop::clearTiles()
{
    // The placed tiles go first. A deleted child leaves its parent's list, so the search below
    // finds only the remaining ones and no tile is deleted twice.
    qDeleteAll(m_tiles);
    m_tiles.clear();
    // Tiles made but never placed (a page of another type) go too.
    for (myDeskButton *tile : findChildren<myDeskButton *>(QString(), Qt::FindDirectChildrenOnly))
        delete tile;
    // Needs no deletion of its own: these tiles were children of the page and are gone by now. The
    // same holds for the named pointers, which are reset so that none is left dangling.
    m_extraTiles.clear();
    m_shownSchools.clear();
    for (myDeskButton **tile : {&m_msgCenterBtn, &m_friendBtn, &m_classBtn, &m_syllabusBtn, &m_lessonBtn,
                                &m_beforeClassBtn, &m_classRoomBtn, &m_homeworkBtn, &m_schoolBtn, &m_mediaBtn,
                                &m_roomBtn, &m_teacherBtn, &m_newsBtn, &m_archivalBtn, &m_qualityBtn,
                                &m_levelBtn, &m_resAnaBtn, &m_infoBtn, &m_inteBtn})
        *tile = nullptr;
}

// The new tile belongs to the page but is not yet in m_tiles; layOutPage has to list, place and
// show it. Title and tooltip are equal, which openUrlSLot takes to mean that no badge is showing.
myDeskButton *myDesktop::addTile(const QString &picture, const QString &title, const QString &address)
{
    const QString path = QStringLiteral(":/images/") + picture;
    // Cuts off the four characters of ".png", so "msg.png" gives "msg_h.png". A picture name with
    // a longer extension would not fit this.
    const QString second = QStringLiteral(":/images/") + picture.chopped(4) + QStringLiteral("_h.png");
    return new myDeskButton(QPixmap(path), QPixmap(second), title, title, address, this);
}

// Reads m_userType, m_user and m_schoolInfo, so all three must be set before buildTiles calls it.
void myDesktop::fillAddresses()
{
    const QString base = PortalBaseUrl;
    m_msgCenterUrl = myDeskAddress(PortalUrlUserNotice, base, m_user);
    m_friendUrl = myDeskAddress(PortalUrlMyPals, base, m_user);
    m_classUrl = myDeskAddress(PortalUrlClass, base, m_user);
    m_syllabusUrl = myDeskAddress(PortalUrlSyllabus, base, m_user);
    m_lessonUrl = myDeskAddress(PortalUrlTLesson, base, m_user);
    m_roomUrl = myDeskAddress(PortalUrlSoftLogin, base, m_user);
    m_teacherUrl = myDeskAddress(PortalUrlSTeacher, base, m_user);
    // Without school data the placeholder word makes the tile show a message instead of opening.
    // Entry 3 is the address; if the list is shorter, value() gives an empty string instead of
    // failing.
    m_schoolUrl = m_schoolInfo.isEmpty() ? QStringLiteral("noschool") : m_schoolInfo.value(3);
    // Every type but "2" gets the pupil's templates here; only the video address has a parent's
    // variant.
    const bool teacher = m_userType == QLatin1String("2");
    m_beforeClassUrl = myDeskAddress(teacher ? PortalUrlBefore : PortalUrlSBefore, base, m_user);
    m_classRoomUrl = myDeskAddress(teacher ? PortalUrlTClassroom : PortalUrlSClassroom, base, m_user);
    m_homeworkUrl = myDeskAddress(teacher ? PortalUrlTJob : PortalUrlSHomework, base, m_user);
    if (m_userType == QLatin1String("3"))
        m_mediaUrl = myDeskAddress(PortalUrlPVideo, base, m_user);
    else
        m_mediaUrl = myDeskAddress(teacher ? PortalUrlTAttentionVideo : PortalUrlSFameTeacher, base, m_user);
}

void myDesktop::buildTiles()
{
    clearTiles();
    fillAddresses();
    const QString &type = m_userType;
    const bool pupilOrTeacher = type == QLatin1String("1") || type == QLatin1String("2");
    // For other types the page stays empty, the old tiles having been removed already. The manager
    // page has its own builder.
    if (!pupilOrTeacher && type != QLatin1String("3"))
        return;

    m_msgCenterBtn = addTile(QStringLiteral("msg.png"), tr("The message center"), m_msgCenterUrl);
    m_friendBtn = addTile(QStringLiteral("friend.png"), tr("my good friend"), m_friendUrl);
    m_roomBtn = addTile(QStringLiteral("room.png"), tr("my space"), m_roomUrl);
    m_mediaBtn = addTile(QStringLiteral("myMedia.png"), tr("J class"), m_mediaUrl);
    if (pupilOrTeacher) {
        m_classBtn = addTile(QStringLiteral("class.png"), tr("my class"), m_classUrl);
        m_syllabusBtn = addTile(QStringLiteral("syllabus.png"), tr("The curriculum "), m_syllabusUrl);
        m_schoolBtn = addTile(QStringLiteral("school.png"), tr("my school"), m_schoolUrl);
        // This address comes with the school data and not from a template, so it is opened only if
        // it is a web page.
        m_schoolBtn->setCloudAddress(true);
        m_beforeClassBtn = addTile(QStringLiteral("beforeClass.png"), tr("Preview before class"), m_beforeClassUrl);
        m_homeworkBtn = addTile(QStringLiteral("homework.png"), tr("Homework after class"), m_homeworkUrl);
    }
    if (type == QLatin1String("2")) {
        m_classRoomBtn = addTile(QStringLiteral("classRoom.png"), tr("My classroom"), m_classRoomUrl);
        m_lessonBtn = addTile(QStringLiteral("prepare.png"), tr("My lessons"), m_lessonUrl);
    } else if (type == QLatin1String("1")) {
        m_classRoomBtn = addTile(QStringLiteral("classRoom.png"), tr("The sky class"), m_classRoomUrl);
        m_teacherBtn = addTile(QStringLiteral("teacher.png"), tr("My teacher"), m_teacherUrl);
    }
    if (type == QLatin1String("3"))
        buildParentTiles();
}

void myDesktop::buildParentTiles()
{
    const QString base = PortalBaseUrl;
    // Each child gets three tiles, and the schools follow in a second pass so that they stand
    // after all the children. Two children at one school give 3 + 3 + 1 = 7 extra tiles, or 11
    // with the four common ones.
    for (const QStringList &child : qAsConst(m_children)) {
        const QString childId = child.value(0);
        const QString name = child.value(1);
        const QString classId = child.value(2);
        m_childUrl = myDeskAddress(PortalUrlHome, base, m_user, childId);
        m_extraTiles << addTile(QStringLiteral("student.png"), name, m_childUrl);
        // Without a class the tiles are still made, so the child's group keeps its three places.
        // Their placeholder words make openUrlSLot show a message.
        if (classId.isEmpty()) {
            m_extraTiles << addTile(QStringLiteral("class.png"), tr("Not to join the class"),
                                    QStringLiteral("noclass"));
            m_extraTiles << addTile(QStringLiteral("teacher.png"), name + tr("teacher"),
                                    QStringLiteral("noteacher"));
        } else {
            m_childClassUrl = myDeskAddress(PortalUrlCClass, base, m_user, classId);
            m_childTeacherUrl = myDeskAddress(PortalUrlCClassTeacher, base, m_user, classId);
            m_extraTiles << addTile(QStringLiteral("class.png"), child.value(3) + child.value(4), m_childClassUrl);
            m_extraTiles << addTile(QStringLiteral("teacher.png"), name + tr("teacher"), m_childTeacherUrl);
        }
    }
    for (const QStringList &child : qAsConst(m_children)) {
        m_schoolInfo = m_schoolLookup ? m_schoolLookup(child.value(0)) : QStringList();
        // Schools are told apart by their first entry, so brothers and sisters at one school share
        // a tile. A child without school data adds none.
        if (m_schoolInfo.isEmpty() || m_shownSchools.contains(m_schoolInfo.first()))
            continue;
        m_childSchoolUrl = m_schoolInfo.value(3);
        myDeskButton *school = addTile(QStringLiteral("school.png"), m_schoolInfo.value(1), m_childSchoolUrl);
        school->setCloudAddress(true);
        m_extraTiles << school;
        m_shownSchools << m_schoolInfo.first();
    }
}

void myDesktop::buildSchoolMgrTiles(const QMap<QString, QString> &webLinks)
{
    clearTiles();
    const QString base = PortalBaseUrl;
    struct MgrTile
    {
        myDeskButton **tile;
        const char *title;
        const char *picture;
        const char *key;
    };
    // The order of the rows is the order of the tiles and so their number in the database.
    // QT_TR_NOOP only marks a title for translation; tr() looks it up in the loop below.
    const MgrTile table[] = {
        {&m_newsBtn, QT_TR_NOOP("news"), "mgr_news.png", "manage_news"},
        {&m_archivalBtn, QT_TR_NOOP("archival"), "mgr_archival.png", "manage_archival"},
        {&m_qualityBtn, QT_TR_NOOP("quality"), "mgr_quality.png", "manage_quality"},
        {&m_levelBtn, QT_TR_NOOP("level"), "mgr_level.png", "manage_level"},
        {&m_resAnaBtn, QT_TR_NOOP("resource analysis"), "mgr_resana.png", "manage_resource_ana"},
        {&m_infoBtn, QT_TR_NOOP("info"), "mgr_info.png", "manage_info"},
        {&m_inteBtn, QT_TR_NOOP("inte"), "mgr_inte.png", "manage_inte"},
    };
    for (const MgrTile &entry : table) {
        const QString link = webLinks.value(QLatin1String(entry.key));
        // A link may hold the user placeholders, which are filled without a catalogue lookup
        // because it comes from the answer. A missing link gives an empty address but still a
        // tile, so the page always has seven and the stored row count keeps matching.
        const QString address = link.isEmpty() ? QString() : myDeskFillUser(link, base, m_user, QString());
        const QPixmap picture(QStringLiteral(":/images/") + QLatin1String(entry.picture));
        const QString title = tr(entry.title);
        *entry.tile = new myDeskButton(picture, picture, title, title, address, this);
        (*entry.tile)->setCloudAddress(true);
        // Unlike addTile, this enters the tile in m_tiles at once, so layOutPage has no list for
        // type "7".
        m_tiles << *entry.tile;
    }
}

void myDesktop::layOutPage(bool parentPage)
{
    // Stored places are matched by index, so reordering one of these lists would give users' saved
    // places to other tiles. The pointers must come from a buildTiles run for the same type.
    if (m_userType == QLatin1String("2")) {
        m_tiles = {m_roomBtn, m_msgCenterBtn, m_friendBtn, m_classBtn, m_syllabusBtn, m_lessonBtn,
                   m_beforeClassBtn, m_classRoomBtn, m_homeworkBtn, m_schoolBtn, m_mediaBtn};
    } else if (m_userType == QLatin1String("1")) {
        m_tiles = {m_roomBtn, m_msgCenterBtn, m_teacherBtn, m_friendBtn, m_syllabusBtn, m_beforeClassBtn,
                   m_classRoomBtn, m_homeworkBtn, m_mediaBtn, m_classBtn, m_schoolBtn};
    } else if (m_userType == QLatin1String("3")) {
        m_tiles = QList<myDeskButton *>{m_roomBtn, m_msgCenterBtn, m_friendBtn, m_mediaBtn} + m_extraTiles;
    }
    // Without a user id no rows can be kept, so the page stops here, before its tiles are shown.
    if (positionsUser().UserID.isEmpty())
        return;
    // Either way m_positions now has a place for each tile, which the loop below depends on.
    if (syncDeskPositions())
        readDeskPositions();

    const int n = m_tiles.size();
    setFixedSize(deskPageSize(n, parentPage));
    for (int i = 0; i < n; ++i) {
        myDeskButton *tile = m_tiles.at(i);
        const QPoint place = m_positions.at(i);
        tile->show();
        tile->setGridPos(place.x(), place.y());
        tile->move(place);
    }
    // A widget accepts only one layout, so the old one is removed before the new one is set. The
    // tiles are placed by move() and are not in it, so deleting it leaves them alone.
    delete m_layout;
    m_layout = new QVBoxLayout(this);
    m_layout->setSpacing(0);
    m_layout->addStretch(1);
}
