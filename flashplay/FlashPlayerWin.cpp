/*
 * Runs the player window: it picks movie files, keeps the picked list with the current position,
 * and hands one file at a time to a Flash control. OpenFileSlot and openMovie replace the list,
 * while Back, Forward and Reload move within it through loadEntry. All these routes meet in
 * loadMovie, which checks the file, has buildLayout replace the control, starts the movie and sets
 * the title. Once the list has changed, updateButtons matches the buttons to its length.
 */
#include "flashplay/FlashPlayerWin.h"

#include "flashplay/FlashControl.h"
#include "platform/PromptService.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace {
const char EmptyTitle[] = "flash player";

QString slashes(const QString &path)
{
    return QString(path).replace(QLatin1Char('\\'), QLatin1Char('/'));
}
}

bool isMoviePath(const QString &path)
{
    if (path.isEmpty())
        return false;
    // isFile also turns down a folder that happens to be named like a movie.
    const QFileInfo info(slashes(path));
    return info.isFile() && info.suffix().toLower() == QLatin1String("swf");
}

QString movieTitle(const QString &path)
{
    // Without a slash lastIndexOf gives -1, so the cut starts at 0 and the whole path is the
    // title.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

FlashPlayerWin::FlashPlayerWin(ControlFactory factory, QWidget *parent)
    : QDialog(parent), m_factory(std::move(factory))
{
    setWindowFlags(Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint
                   | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setStyleSheet(QStringLiteral("FlashPlayerWin{background-color: #a9e2fd;}"));
    setWindowTitle(QLatin1String(EmptyTitle));
    m_reload = makeButton(QStringLiteral("Reload"), tr("重新加载"), QStyle::SP_BrowserReload, false);
    m_open = makeButton(QStringLiteral("Open"), tr("打开文件"), QStyle::SP_DialogOpenButton, true);
    m_back = makeButton(QStringLiteral("Back"), tr("上一个"), QStyle::SP_ArrowBack, false);
    m_forward = makeButton(QStringLiteral("Forward"), tr("下一个"), QStyle::SP_ArrowForward, false);
    connect(m_reload, &QPushButton::clicked, this, &FlashPlayerWin::ReloadSlot);
    connect(m_open, &QPushButton::clicked, this, &FlashPlayerWin::OpenFileSlot);
    connect(m_back, &QPushButton::clicked, this, &FlashPlayerWin::BackSlot);
    connect(m_forward, &QPushButton::clicked, this, &FlashPlayerWin::ForwardSlot);
    // The buttons must exist by now, because buildLayout puts them into the row.
    buildLayout();
    setMinimumSize(400, 300);
    resize(480, 320);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect desk = screen->geometry();
        // The screen's own origin is added because it need not be at 0,0. On a 1920 by 1080 screen
        // at the origin the window lands at 720,380.
        move(desk.x() + (desk.width() - 480) / 2, desk.y() + (desk.height() - 320) / 2);
    }
}

QPushButton *FlashPlayerWin::makeButton(const QString &name, const QString &tip, int icon, bool enabled)
{
    auto *button = new QPushButton(this);
    button->setObjectName(name);
    button->setToolTip(tip);
    button->setIcon(style()->standardIcon(QStyle::StandardPixmap(icon)));
    button->setEnabled(enabled);
    return button;
}

// The control and both layouts are made anew; the buttons stay.
void FlashPlayerWin::buildLayout()
{
    delete m_control;
    // A widget takes only one layout, so the old one has to go before the new one is set. Deleting
    // a layout leaves its widgets alone, which is why the buttons survive.
    delete m_layout;   // takes the button row with it
    m_control = m_factory ? m_factory(this) : new FlashControl(this);
    m_buttonRow = new QHBoxLayout;
    m_buttonRow->addStretch();
    for (QPushButton *button : {m_reload, m_open, m_back, m_forward})
        m_buttonRow->addWidget(button);
    m_buttonRow->addStretch();
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 5);
    m_layout->addWidget(m_control, 1);
    m_layout->addLayout(m_buttonRow);
    m_control->show();
}

// A path that is turned down changes only the title; the list, the position and the control stay
// as they were.
void FlashPlayerWin::openMovie(const QString &path)
{
    if (!isMoviePath(path)) {
        setWindowTitle(QLatin1String(EmptyTitle));
        return;
    }
    m_history = QStringList{path};
    m_index = 0;
    loadMovie(slashes(path));
    updateButtons();
}

// The check comes before buildLayout, so a file that has vanished since it was picked leaves the
// previous control in place. The list is not touched here; callers set it themselves.
void FlashPlayerWin::loadMovie(const QString &path)
{
    const QString file = slashes(path);
    if (!isMoviePath(file)) {
        setWindowTitle(QLatin1String(EmptyTitle));
        return;
    }
    buildLayout();
    m_control->LoadMovie(0, file);
    setWindowTitle(movieTitle(file));
}

void FlashPlayerWin::updateButtons()
{
    const int n = m_history.size();
    m_back->setEnabled(n > 1);
    m_forward->setEnabled(n > 1);
    m_reload->setEnabled(n > 0);
}

// The index must lie inside the list. It is stored before loading, so even if the file cannot be
// opened, the next Back or Forward steps on from it.
void FlashPlayerWin::loadEntry(int index)
{
    m_index = index;
    loadMovie(slashes(m_history.at(index)));
}

void FlashPlayerWin::OpenFileSlot()
{
    if (m_lastDir.isEmpty())
        m_lastDir = QStringLiteral("/");
    const QStringList chosen = PromptService::openFileNames(this, tr("文件选择"), m_lastDir,
                                                            QStringLiteral("*.swf"));
    if (chosen.isEmpty())
        return;
    m_history = chosen;
    const QString first = slashes(chosen.first());
    const int slash = first.lastIndexOf(QLatin1Char('/'));
    // "/films/a.swf" has its last slash at 6 and gives "/films"; "/a.swf" has it at 0 and gives
    // the root instead of an empty folder.
    m_lastDir = slash > 0 ? first.left(slash) : QStringLiteral("/");
    m_index = 0;
    loadMovie(first);
    updateButtons();
}

void FlashPlayerWin::BackSlot()
{
    if (m_history.isEmpty())
        return;
    // Wraps at the start: with three movies, going back from 0 leads to 2.
    loadEntry(m_index > 0 ? m_index - 1 : m_history.size() - 1);
}

void FlashPlayerWin::ForwardSlot()
{
    if (m_history.isEmpty())
        return;
    loadEntry(m_index < m_history.size() - 1 ? m_index + 1 : 0);
}

void FlashPlayerWin::ReloadSlot()
{
    if (!m_history.isEmpty())
        loadEntry(m_index);
}
