#include "board/MyPageBrowse.h"

#include "board/MyPageBrowseModel.h"
#include "main/QuickViewLibrary.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QUrl>
#include <QVariant>

static const char FrameImage[] = ":/images/itembackimage.png";

static bool sameFile(const QString &a, const QString &b)
{
    return a == b || QFileInfo(a) == QFileInfo(b);
}

MyPageBrowse::MyPageBrowse(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_background(QStringLiteral(":/images/mypagebrowse.png"))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_AlwaysShowToolTips);
    setFixedSize(492, 98);

    m_hideTimer = new QTimer(this);
    m_hideTimer->setObjectName(QStringLiteral("hideTimer"));
    connect(m_hideTimer, &QTimer::timeout, this, &MyPageBrowse::mTimerHide);

    m_leftLabel = new QLabel(this);
    m_leftLabel->move(0, 3);
    m_leftLabel->setFixedSize(32, 81);
    m_leftLabel->setStyleSheet(QStringLiteral(
        "QLabel:enabled {font:bold 16px;color:#ffffff; border-image: url(:/images/leftlabel.png);} "));
    m_rightLabel = new QLabel(this);
    m_rightLabel->move(460, 3);
    m_rightLabel->setFixedSize(32, 81);
    m_rightLabel->setStyleSheet(QStringLiteral(
        "QLabel:enabled {font:bold 16px;color:#ffffff; border-image: url(:/images/rightlabel.png);} "));
}

QWidget *MyPageBrowse::view()
{
    ensureView();
    return m_view;
}

void MyPageBrowse::ensureView()
{
    // Loading the list view is the dearest part of the strip; it waits for the first show
    // so that it does not hold up the program's start.
    if (m_view)
        return;
    m_view = QuickViewLibrary::create(this);
    m_view->setGeometry(7, 7, 478, 66);
    m_view->lower();   // beneath the end pieces
    publish();
    QuickViewLibrary::setSource(m_view, QUrl(QStringLiteral("qrc:/loadqml/mqml.qml")));
    m_view->show();
    if (QObject *root = QuickViewLibrary::rootObject(m_view)) {
        connect(root, SIGNAL(tcpMsg(int)), this, SLOT(mHide(int)));
        connect(root, SIGNAL(tcpMsg(int)), this, SIGNAL(sendPageNum(int)));
    } else {
        for (const QString &error : QuickViewLibrary::errors(m_view))
            qWarning("page strip: %s", qPrintable(error));
    }
}

void MyPageBrowse::showEvent(QShowEvent *event)
{
    ensureView();
    QWidget::showEvent(event);
}

MyPageBrowse::~MyPageBrowse()
{
    // The view goes first: its delegates still point at the entries.
    delete m_view;
    m_view = nullptr;
    qDeleteAll(m_entries);
    qDeleteAll(m_retired);
}

void MyPageBrowse::setPageCountSource(std::function<int()> source)
{
    m_pageCount = std::move(source);
}

void MyPageBrowse::setPointerOutsideSource(std::function<bool()> source)
{
    m_pointerOutside = std::move(source);
}

void MyPageBrowse::setHideDelay(int ms)
{
    m_hideDelay = ms;
}

int MyPageBrowse::pageCount() const
{
    return m_pageCount ? m_pageCount() : 0;
}

void MyPageBrowse::SetModel(const QString &currentimage, int currentNum, int addState)
{
    if (currentNum < 0)
        return;
    const bool replace = addState != 0 && m_entries.size() >= pageCount() && currentNum < m_entries.size();
    if (replace)
        replaceEntry(currentNum, currentimage);
    else
        insertEntry(qMin(currentNum, m_entries.size()), currentimage);
}

void MyPageBrowse::insertEntry(int position, const QString &snapshot)
{
    m_entries.insert(position, new MyPageBrowseModel(QLatin1String(FrameImage), snapshot));
    m_paths.insert(position, snapshot);
}

void MyPageBrowse::replaceEntry(int position, const QString &snapshot)
{
    const QString superseded = m_paths.at(position);
    m_retired.append(m_entries.at(position));
    m_entries[position] = new MyPageBrowseModel(QLatin1String(FrameImage), snapshot);
    m_paths[position] = snapshot;
    releaseSnapshot(superseded);
}

void MyPageBrowse::releaseSnapshot(const QString &path)
{
    // Snapshots are named by page and second, so a page snapped twice within a second
    // shares its file with the entry it pushed aside; such a file stays while shown.
    for (const QString &shown : qAsConst(m_paths)) {
        if (sameFile(shown, path))
            return;
    }
    QFile::remove(path);
}

void MyPageBrowse::updateModel()
{
    publish();
    update();
}

void MyPageBrowse::mDelModel(int pageNum)
{
    if (pageNum >= 0 && pageNum < m_paths.size() && pageNum < m_entries.size()) {
        releaseSnapshot(m_paths.takeAt(pageNum));
        m_retired.append(m_entries.takeAt(pageNum));
    }
    publish();
    update();
}

void MyPageBrowse::SetClearList()
{
    m_paths.clear();
    m_retired.append(m_entries);
    m_entries.clear();
    publish();
}

void MyPageBrowse::publish()
{
    if (!m_view) {
        // Nothing shows the entries yet; the view takes the list when it is made.
        qDeleteAll(m_retired);
        m_retired.clear();
        return;
    }
    QuickViewLibrary::setContextProperty(m_view, QStringLiteral("MyBrowseModel"), QVariant::fromValue(m_entries));
    // The view has let go of the old list; its entries can follow.
    for (QObject *entry : qAsConst(m_retired))
        entry->deleteLater();
    m_retired.clear();
}

void MyPageBrowse::mHide(int num)
{
    Q_UNUSED(num);
    hide();
}

void MyPageBrowse::mTimerHide()
{
    hide();
    m_hideTimer->stop();
}

void MyPageBrowse::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.drawImage(0, 0, m_background);
}

void MyPageBrowse::enterEvent(QEvent *event)
{
    m_hideTimer->stop();
    QWidget::enterEvent(event);
}

void MyPageBrowse::leaveEvent(QEvent *event)
{
    // While the pointer is over the action bar the bar keeps the strip up.
    if (!m_pointerOutside || m_pointerOutside())
        m_hideTimer->start(m_hideDelay);
    QWidget::leaveEvent(event);
}
