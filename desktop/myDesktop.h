#ifndef MYDESKTOP_H
#define MYDESKTOP_H

#include "cloud/USERINFO.h"

#include <QLabel>
#include <QList>
#include <QMap>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class DeskTopWidget;
class GetMyDeskThread;
class QMovie;
class QVBoxLayout;
class myDeskButton;

// A portal address of the role desktop: the template as the translation catalogue has
// it, %1 the base, %2 the user id, %3 the password and, where the template has one, %4
// the page's own id. The values go in percent-encoded and in one substitution, so none
// of them can add a field or a placeholder.
QString myDeskAddress(const QString &pageTemplate, const QString &base, const USERINFO &user,
                      const QString &pageId = QString());

// True for the user types whose page the loader asks the cloud for ("1", "2", "3", "7").
bool myDeskTypeHasRequest(const QString &userType);

// The role desktop: the page of web tiles on the panel's first tab, chosen by the
// logged-in user's type ("1" student, "2" teacher, "3" parent, "7" school manager).
// Building a page takes one web-service request, made on the loader thread while the
// wait picture shows; tile places are kept per user in MNG_DESK_LIST.
class myDesktop : public QLabel
{
    Q_OBJECT
public:
    explicit myDesktop(DeskTopWidget *owner, QWidget *parent = nullptr);
    ~myDesktop() override;

    void loadDesk(const QString &userType, const USERINFO &user);
    void resetDesk();

    DeskTopWidget *owner() const { return m_owner; }
    // The user the page is built for.
    USERINFO user() const { return m_user; }
    USERINFO loadedUser() const { return m_user; }
    int loadCount() const { return m_loads; }
    QList<myDeskButton *> tiles() const { return m_tiles; }
    QList<QPoint> positions() const { return m_positions; }
    QLabel *waitLabel() const { return m_waitLabel; }
    bool isLoading() const;
    QRect highlight() const { return m_highlight; }
    QPoint dragOrigin() const { return QPoint(m_dragOrigin.x, m_dragOrigin.y); }
    bool isDragOriginCaptured() const { return m_dragOrigin.captured; }
    // A drag of a tile ended, wherever it was dropped.
    void releaseDragOrigin() { m_dragOrigin.captured = false; }

    // The parent page asks the cloud for each child's school; benchmarks answer it.
    using SchoolLookup = std::function<QStringList(const QString &userId)>;
    void setSchoolLookup(SchoolLookup lookup);

    // Positions in MNG_DESK_LIST.
    bool syncDeskPositions();
    void readDeskPositions();

    QRect cellRect(const QPoint &point) const;
    void moveTileTo();

public slots:
    void sltGetParentOVer(QString _type, QList<QStringList> _childrenList);
    void sltGetStuOrTchOVer(QString _type, QStringList _schoolInfoList);
    void sltGetSchoolMgrOVer(QString _type, QMap<QString, QString> _webLinkMap);
    void writeToDatabase();

protected:
    void paintEvent(QPaintEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;

private:
    void createLoader();
    void startRequest(const QString &userType, const USERINFO &user);
    void endLoader();
    void runPendingRequest();
    void sltLoaderFinished(quint64 serial);
    void clearTiles();
    void buildTiles();
    void buildParentTiles();
    void buildSchoolMgrTiles(const QMap<QString, QString> &webLinks);
    myDeskButton *addTile(const QString &picture, const QString &title, const QString &address);
    void fillAddresses();
    void layOutPage(bool parentPage);
    // The user the positions belong to: the panel's, else the page's own.
    USERINFO positionsUser() const;

    DeskTopWidget *m_owner = nullptr;
    myDeskButton *m_msgCenterBtn = nullptr;
    myDeskButton *m_friendBtn = nullptr;
    myDeskButton *m_classBtn = nullptr;
    myDeskButton *m_syllabusBtn = nullptr;
    myDeskButton *m_lessonBtn = nullptr;
    myDeskButton *m_beforeClassBtn = nullptr;
    myDeskButton *m_classRoomBtn = nullptr;
    myDeskButton *m_homeworkBtn = nullptr;
    myDeskButton *m_schoolBtn = nullptr;
    myDeskButton *m_mediaBtn = nullptr;
    myDeskButton *m_roomBtn = nullptr;
    myDeskButton *m_teacherBtn = nullptr;
    myDeskButton *m_newsBtn = nullptr;
    myDeskButton *m_archivalBtn = nullptr;
    myDeskButton *m_qualityBtn = nullptr;
    myDeskButton *m_levelBtn = nullptr;
    myDeskButton *m_resAnaBtn = nullptr;
    myDeskButton *m_infoBtn = nullptr;
    myDeskButton *m_inteBtn = nullptr;
    QList<myDeskButton *> m_tiles;
    QVBoxLayout *m_layout = nullptr;
    QString m_userType;
    QList<myDeskButton *> m_extraTiles;
    QStringList m_shownSchools;
    QStringList m_schoolInfo;
    QList<QStringList> m_children;
    std::unique_ptr<GetMyDeskThread> m_loader;

    // Filled addresses.
    QString m_msgCenterUrl, m_friendUrl, m_classUrl, m_syllabusUrl, m_lessonUrl, m_roomUrl, m_teacherUrl;
    QString m_beforeClassUrl, m_classRoomUrl, m_homeworkUrl, m_mediaUrl, m_schoolUrl;
    QString m_childUrl, m_childClassUrl, m_childTeacherUrl, m_childSchoolUrl;

    QLabel *m_waitLabel = nullptr;
    QLabel *m_waitMovieLabel = nullptr;
    QMovie *m_waitMovie = nullptr;
    USERINFO m_user;

    QRect m_highlight = QRect();
    struct DragOrigin
    {
        int x = 0;
        int y = 0;
        bool captured = false;
    } m_dragOrigin;
    QList<QPoint> m_positions;

    // A request that came while the loader ran; the latest one is kept.
    bool m_hasPending = false;
    QString m_pendingType;
    USERINFO m_pendingUser;
    SchoolLookup m_schoolLookup;
    bool m_requestOpen = false;
    quint64 m_requestSerial = 0;
    QMetaObject::Connection m_finishedConnection;
    int m_loads = 0;
};

#endif
