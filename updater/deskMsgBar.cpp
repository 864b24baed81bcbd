/*
 * Shows the update box and runs the hand-over behind it. A timer gives the box time to appear,
 * then beginCopy() creates the copyThread, which starts itself. Its queued copyFinish signal
 * brings control back to the GUI thread in runDesktop(), which starts the program, sets the exit
 * code and closes the box.
 */
#include "updater/deskMsgBar.h"

#include "platform/ProgramLauncher.h"
#include "updater/UpdateApplier.h"
#include "updater/copyThread.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMovie>
#include <QPainter>
#include <QTimer>

deskMsgBar::deskMsgBar(const QString &updateFolder, int delayMs)
    : QDialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_updateFolder(updateFolder)
    , m_background(QStringLiteral(":/images/MsgBar.png"))
{
    setFixedSize(320, 210);
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowTitle(tr("Tazel教育云客户端升级"));

    m_text = new QLabel(this);
    m_text->setFixedSize(295, 50);
    m_text->move(13, 147);
    m_text->setWordWrap(true);
    m_text->setStyleSheet(QStringLiteral(
        "QLabel {font: bold 18px; background-color: transparent;color:#1870bb; }"));
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_text->setText(QStringLiteral("云客户端升级中，请稍候 ..."));

    m_animation = new QLabel(this);
    m_animation->setFixedSize(40, 40);
    m_animation->move(140, 78);
    m_animation->setWordWrap(true);
    m_animation->setStyleSheet(QStringLiteral(
        "QLabel {font:13px; background-color: transparent;color:black; }"));
    m_movie = new QMovie(QStringLiteral(":/images/1.gif"), QByteArray(), this);
    m_animation->setMovie(m_movie);
    m_movie->start();

    m_timer = new QTimer(this);
    m_timer->setInterval(delayMs);
    connect(m_timer, &QTimer::timeout, this, &deskMsgBar::beginCopy);
    m_timer->start();
}

deskMsgBar::~deskMsgBar()
{
    // The finishing signal is emitted before the thread's run() returns, so the thread may still
    // be ending here, and destroying a running QThread aborts the process.
    if (m_copy)
        m_copy->wait();
}

QString deskMsgBar::updateFolder() const
{
    return m_updateFolder;
}

// Stays 1 if the box goes away before runDesktop() has run, and is 2 if the program could not be
// started.
int deskMsgBar::exitCode() const
{
    return m_exitCode;
}

void deskMsgBar::beginCopy()
{
    // The timer repeats, so it is stopped at its first tick; the test below keeps a further call
    // from starting a second copy.
    m_timer->stop();
    if (!m_copy)
        m_copy = std::make_unique<copyThread>(this);
}

void deskMsgBar::runDesktop(const QString &folder)
{
    // Started directly, detached, in its folder: no file handler decides what runs.
    if (ProgramLauncher::startDetached(folder + QStringLiteral("/TZDesk.exe"), {}, folder)) {
        m_exitCode = 0;
    } else {
        appendUpdateLog(folder, QStringLiteral("cannot start %1")
                                    .arg(ProgramLauncher::programFile(folder + QStringLiteral("/TZDesk.exe"))));
        m_exitCode = 2;
    }
    close();
}

void deskMsgBar::paintEvent(QPaintEvent *)
{
    setWindowOpacity(1.0);
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_background.scaled(320, 210, Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

void deskMsgBar::keyPressEvent(QKeyEvent *event)
{
    // No key, Escape included, may close the box while files move.
    event->ignore();
}
