// The role desktop's construction, its requests and their answers.
#include "desktop/myDesktop.h"

#include "cloud/CloudApi.h"
#include "desktop/DeskGrid.h"
#include "desktop/DeskPageSpy.h"
#include "desktop/DeskTopWidget.h"
#include "desktop/GetMyDeskThread.h"
#include "desktop/myDeskButton.h"

#include <QCoreApplication>
#include <QMovie>
#include <QPaintEvent>
#include <QPainter>

QStringList *DeskPageSpy::log = nullptr;

// sltLoaderFinished relies on this list: for these types the answer slot closes the request, for
// others the end of the thread does. A type added to the loader's requests has to be added here
// too.
bool myDeskTypeHasRequest(const QString &userType)
{
    static const QStringList answered = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                         QStringLiteral("7")};
    return answered.contains(userType);
}

// The owner doubles as the parent widget when none is given. Without an owner the page still
// works, using its own user for the stored positions.
myDesktop::myDesktop(DeskTopWidget *owner, QWidget *parent)
    : QLabel(parent ? parent : owner)
    , m_owner(owner)
    , m_schoolLookup(&CloudApi::getSchoolInfo)
{
    setObjectName(QStringLiteral("m_MyDesktopTab"));
    setAcceptDrops(true);
    setFixedSize(DeskGrid::PageSize);

    m_waitLabel = new QLabel(this);
    m_waitLabel->setGeometry(16, 0, 192, 347);
    m_waitLabel->setPixmap(QPixmap(QStringLiteral(":/images/waitMyDesk.png")));
    m_waitMovieLabel = new QLabel(m_waitLabel);
    m_waitMovieLabel->setGeometry(75, 115, 42, 42);
    m_waitMovie = new QMovie(QStringLiteral(":/images/waitapp.gif"), QByteArray(), this);
    m_waitMovieLabel->setMovie(m_waitMovie);
    m_waitMovie->start();

    createLoader();
    if (m_owner)
        connect(m_owner, &DeskTopWidget::exitMainWin, this, &myDesktop::writeToDatabase);
    // The program also ends through the board window, which never closes the panel.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &myDesktop::writeToDatabase);
}

myDesktop::~myDesktop()
{
    // The loader's request may still be on its way: its answer goes nowhere.
    if (m_loader) {
        // Disconnecting first keeps a late answer from reaching a half-destroyed page. The wait is
        // needed because destroying a QThread that is still running aborts the program.
        disconnect(m_loader.get(), nullptr, this, nullptr);
        m_loader->wait();
    }
}

void myDesktop::createLoader()
{
    m_loader = std::make_unique<GetMyDeskThread>();
    // Queued connections copy their arguments through the meta-type system, so the result types
    // are registered before any answer can be sent. Queuing also makes the slots run in the page's
    // thread, where widgets may be touched.
    GetMyDeskThread::registerResultTypes();
    connect(m_loader.get(), &GetMyDeskThread::sigGetParentDeskOver, this, &myDesktop::sltGetParentOVer,
            Qt::QueuedConnection);
    connect(m_loader.get(), &GetMyDeskThread::sigGetStuOrTchDeskOver, this, &myDesktop::sltGetStuOrTchOVer,
            Qt::QueuedConnection);
    connect(m_loader.get(), &GetMyDeskThread::sigGetSchoolMgrOver, this, &myDesktop::sltGetSchoolMgrOVer,
            Qt::QueuedConnection);
}

void myDesktop::setSchoolLookup(SchoolLookup lookup)
{
    m_schoolLookup = std::move(lookup);
}

// Stays true between two requests as well, since a waiting one counts as loading.
bool myDesktop::isLoading() const
{
    return m_requestOpen || m_hasPending;
}

void myDesktop::resetDesk()
{
    DeskPageSpy::note(QStringLiteral("myDesktop::resetDesk"));
    m_waitLabel->show();
    setFixedSize(DeskGrid::PageSize);
    clearTiles();
}

void myDesktop::loadDesk(const QString &userType, const USERINFO &user)
{
    DeskPageSpy::note(QStringLiteral("myDesktop::loadDesk ") + userType);
    ++m_loads;
    // Only one request runs at a time and the newest waiting one wins: with A running, B and then
    // C requested, B is overwritten and C follows A, while m_loads still counts three.
    if (m_requestOpen) {
        // Its request must not change under it; this one runs once it has reported.
        m_hasPending = true;
        m_pendingType = userType;
        m_pendingUser = user;
        return;
    }
    startRequest(userType, user);
}

void myDesktop::startRequest(const QString &userType, const USERINFO &user)
{
    m_hasPending = false;
    // Results of the previous user are dropped before the new request, so a page can't be built
    // from them.
    m_children.clear();
    m_schoolInfo.clear();
    m_userType = userType;
    m_user = user;
    // endLoader destroys the loader after an answer, so the next request needs a new one. After a
    // type without a request the old object is still there and is started again.
    if (!m_loader)
        createLoader();
    m_loader->setParams(userType, user);
    m_requestOpen = true;
    // The lambda keeps this number by value; a finish still queued from an earlier run then
    // carries an older number and is ignored.
    const quint64 serial = ++m_requestSerial;
    // A type without a request ends without a signal: the request closes with the run.
    disconnect(m_finishedConnection);
    m_finishedConnection = connect(m_loader.get(), &QThread::finished, this,
                                   [this, serial] { sltLoaderFinished(serial); }, Qt::QueuedConnection);
    m_loader->start(QThread::InheritPriority);
}

void myDesktop::runPendingRequest()
{
    if (!m_hasPending)
        return;
    m_hasPending = false;
    startRequest(m_pendingType, m_pendingUser);
}

void myDesktop::sltLoaderFinished(quint64 serial)
{
    // For type "1" the finish is ignored, because sltGetStuOrTchOVer closes the request. For a
    // type outside the list no answer comes, so the request is closed here and the waiting one
    // gets its turn.
    if (serial != m_requestSerial || !m_requestOpen || myDeskTypeHasRequest(m_userType))
        return;
    m_requestOpen = false;
    runPendingRequest();
}

// Called from the answer slots. The answer can arrive while the thread is still winding up, so it
// is waited for before it is destroyed. Since answers are queued, none of the loader's signals is
// being emitted at that moment.
void myDesktop::endLoader()
{
    m_requestOpen = false;
    if (!m_loader)
        return;
    disconnect(m_loader.get(), nullptr, this, nullptr);
    m_loader->wait();
    m_loader.reset();
}

void myDesktop::sltGetStuOrTchOVer(QString, QStringList _schoolInfoList)
{
    m_waitLabel->hide();
    // Stored before buildTiles, which takes the address of the school tile from it.
    m_schoolInfo = _schoolInfoList;
    buildTiles();
    if (m_userType == QLatin1String("1") || m_userType == QLatin1String("2"))
        layOutPage(false);
    // The order matters: endLoader closes the request and removes the loader, and only then can a
    // waiting request start with a new one.
    endLoader();
    runPendingRequest();
}

void myDesktop::sltGetParentOVer(QString, QList<QStringList> _childrenList)
{
    m_waitLabel->hide();
    if (m_userType == QLatin1String("3")) {
        // buildParentTiles reads the children from this member, so it is set before the tiles are
        // built. For another user type the answer is dropped, but the request is still closed
        // below.
        m_children = _childrenList;
        buildTiles();
        layOutPage(true);
    }
    endLoader();
    runPendingRequest();
}

void myDesktop::sltGetSchoolMgrOVer(QString, QMap<QString, QString> _webLinkMap)
{
    m_waitLabel->hide();
    if (m_userType == QLatin1String("7")) {
        buildSchoolMgrTiles(_webLinkMap);
        layOutPage(false);
    }
    endLoader();
    runPendingRequest();
}

void myDesktop::paintEvent(QPaintEvent *event)
{
    // The tiles paint themselves; the label's own painting never runs.
    QPainter painter(this);
    painter.end();
    event->accept();
}
