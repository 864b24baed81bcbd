/*
 * Lists the distinct characters of a text and has a worker play the movies of the selected ones.
 * setSource fills the list; simple_review turns the selection into paths, starts the worker and
 * schedules the raising of the player's window. The worker's hide_or_show signal drives the
 * picker's visibility.
 */
#include "tools/Character.h"

#include "board/MessageBoxCount.h"
#include "main/ProgramGlobals.h"
#include "platform/PromptService.h"
#include "platform/WindowRaiser.h"
#include "tools/characterthread.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Shared by all pickers and read when a play is started, so a change affects later plays only.
int s_characterRaiseDelayMs = 2000;
}

QStringList strokeCharacters(const QString &text)
{
    QStringList kept;
    // Whole code points: a character outside the basic plane is one movie, not two.
    const QVector<uint> points = text.toUcs4();
    for (uint point : points) {
        const QString one = QString::fromUcs4(&point, 1);
        // The text "ab a" gives a and b: the space trims to nothing and the second a is already
        // kept.
        if (one.trimmed().isEmpty() || kept.contains(one))
            continue;
        kept << one;
    }
    return kept;
}

QStringList strokeMoviePaths(const QString &workDir, const QStringList &characters)
{
    QStringList paths;
    // The folder is joined without a separator, so workDir has to end with one.
    for (const QString &c : characters)
        paths << workDir + QStringLiteral("teachchinese/") + c + QStringLiteral(".swf");
    return paths;
}

void Character::setRaiseDelay(int ms)
{
    // A negative value restores the default; zero is accepted.
    s_characterRaiseDelayMs = ms < 0 ? 2000 : ms;
}

Character::Character(QWidget *parent)
    : Character(QString(), parent)
{
}

Character::Character(const QString &text, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowMaximizeButtonHint | Qt::WindowStaysOnTopHint)
    , m_ok(new QPushButton(tr("ok"), this))
    , m_list(new QListWidget(this))
    , m_worker(new characterthread(this))
{
    setWindowTitle(tr("strokes of playback"));
    setMinimumSize(170, 280);
    setMaximumSize(170, 280);
    setGeometry(400, 400, 170, 280);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto *column = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    row->addWidget(m_ok);
    column->addLayout(row);
    column->addWidget(m_list);
    connect(m_ok, &QPushButton::clicked, this, &Character::simple_review);
    connect(m_list, &QListWidget::currentTextChanged, this, &Character::setSource);
    connect(m_worker, &characterthread::hide_or_show, this, &Character::hide_or_show);
    // Applies to the whole application: closing the last visible window no longer ends it.
    QApplication::setQuitOnLastWindowClosed(false);
    setSource(text);
}

Character::~Character()
{
    // Stop comes first, as wait blocks until the thread has finished. The worker is a child,
    // deleted only after this body.
    m_worker->stopPlayer();
    m_worker->wait();
}

QStringList Character::characters() const
{
    QStringList rows;
    for (int i = 0; i < m_list->count(); ++i)
        rows << m_list->item(i)->text();
    return rows;
}

void Character::setSource(const QString &text)
{
    m_list->clear();
    for (const QString &c : strokeCharacters(text))
        m_list->addItem(c);
}

void Character::simple_review()
{
    QStringList selected;
    // Collects in list order, not in the order of clicking, so selected.last() is the lowest
    // selected row.
    for (int i = 0; i < m_list->count(); ++i) {
        if (m_list->item(i)->isSelected())
            selected << m_list->item(i)->text();
    }
    if (selected.isEmpty()) {
        setMessageBoxActive(true);
        PromptService::message(this, QMessageBox::Critical, tr("error"),
                               tr("You have not select any character,please choose!"),
                               QMessageBox::Ok);
        // The flag must be cleared before the early return, or it would stay set after the prompt
        // is gone.
        setMessageBoxActive(false);
        return;
    }
    m_worker->play(strokeMoviePaths(WorkDirPath, selected));
    // The player titles its window with the movie's file name.
    const QString title = selected.last() + QStringLiteral(".swf");
    // With this as context the call is dropped if the picker is destroyed first; the title is
    // captured by value because the local is gone by then.
    QTimer::singleShot(s_characterRaiseDelayMs, this, [title] { raiseWindowByTitle(title); });
}

void Character::hide_or_show(bool show)
{
    setVisible(show);
}

void Character::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Enter)
        simple_review();
    QWidget::keyPressEvent(event);
}
