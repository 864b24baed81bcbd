// Writes the development world's lesson board: two pages of pen strokes drawn through
// the board window, so a fresh machine has a board to open from the action bar.
#include "board/BoardFile.h"
#include "board/BoardManage.h"
#include "board/PageMgr.h"
#include "board/Widget.h"
#include "board/prepareTmpFolder.h"
#include "main/ProgramGlobals.h"
#include "main/ProgramResources.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPixmap>
#include <QTemporaryDir>
#include <QtMath>

#include <cstdio>

namespace {

void send(QWidget &window, QEvent::Type type, const QPointF &p)
{
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton
                                                                         : Qt::LeftButton;
    QMouseEvent event(type, p, p, p, Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &event);
}

void stroke(QWidget &window, const QVector<QPointF> &points)
{
    send(window, QEvent::MouseButtonPress, points.first());
    for (const QPointF &p : points.mid(1))
        send(window, QEvent::MouseMove, p);
    send(window, QEvent::MouseButtonRelease, points.last());
}

QVector<QPointF> circle(const QPointF &centre, qreal radius)
{
    QVector<QPointF> points;
    for (int k = 0; k <= 48; ++k)
        points << centre + radius * QPointF(qCos(k * M_PI / 24), qSin(k * M_PI / 24));
    return points;
}

QVector<QPointF> line(const QPointF &from, const QPointF &to)
{
    QVector<QPointF> points;
    for (int k = 0; k <= 12; ++k)
        points << from + (to - from) * k / 12.0;
    return points;
}

}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir state;
    // Its own registry, settings and shared memory: a running program is left alone.
    qputenv("KOVA_REGISTRY_ROOT", state.filePath(QStringLiteral("registry")).toLocal8Bit());
    qputenv("KOVA_SETTINGS_FILE", state.filePath(QStringLiteral("TZDesk.conf")).toLocal8Bit());
    qputenv("KOVA_SHM_PREFIX", "sampleboard_");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: kova-sampleboard <board file>\n");
        return 2;
    }
    const QString target = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    registerProgramResources();
    AppDirPath = WorkDirPath = state.path() + QLatin1Char('/');
    ScreenWidth = 1280;
    ScreenHeight = 720;
    prepareTmpFolder(WorkDirPath);

    Widget window;
    window.setQuitAction([] {});
    // The page shown in its colour, as a page read back has it, so the pages leave their
    // pictures for the page strip.
    window.board()->setBackgroundPicture(QPixmap());
    stroke(window, circle(QPointF(320, 300), 120));
    stroke(window, line(QPointF(180, 520), QPointF(460, 520)));
    window.NewPage();
    stroke(window, line(QPointF(200, 200), QPointF(600, 500)));
    stroke(window, line(QPointF(200, 500), QPointF(600, 200)));
    window.PageUp();

    QDir().mkpath(QFileInfo(target).absolutePath());
    const int result = window.board()->boardFile()->save(target);
    window.board()->pageManager()->waitForPictures();
    if (result != 0) {
        std::fprintf(stderr, "kova-sampleboard: cannot write %s\n", qPrintable(target));
        return 1;
    }
    return 0;
}
