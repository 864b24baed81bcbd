#ifndef BOARDMANAGEFIXTURE_H
#define BOARDMANAGEFIXTURE_H

#include "board/BoardItemOrder.h"
#include "board/BoardManage.h"
#include "board/PageMgr.h"
#include "board/Widget.h"
#include "board/Work.h"
#include "board/ezCanvas.h"
#include "board/ezItemStore.h"
#include "board/prepareTmpFolder.h"
#include "main/ProgramGlobals.h"
#include "tests/board/ItemTableProbes.h"
#include "tests/support/TestAppDir.h"
#include "tools/ezToolsMgr.h"

#include <QPainter>
#include <QTime>

#include <memory>

// The board window with the command slots the controller calls on it; it logs them.
class CommandWindow : public Widget
{
    Q_OBJECT
public:
    QStringList commands;

public slots:
    void deleteobject() { commands << QStringLiteral("delete"); }
    void slotOpenOffice() { commands << QStringLiteral("open office"); }
    void slotPlay() { commands << QStringLiteral("play"); }
    void slotPaintReview() { commands << QStringLiteral("paint review"); }
    void setTextInputFont(QFont font) { commands << QStringLiteral("font ") + font.family(); }
};

// Items the drawing tools make in these tests.

// A pen stroke, fill, spray, line or eraser: it keeps the points it is fed and is complete
// at its release; a stroke with movement is recorded as drawn (so it is replayable), a
// click is not. It paints its box filled in its colour.
class StrokeProbe : public TableProbe
{
public:
    StrokeProbe(int type, const ToolContext &context, const PenStyle &pen, int madeWith,
                bool small)
        : TableProbe(type, context.pressX, context.pressY)
    {
        madeBy = QStringLiteral("tool");
        tool = madeWith;
        style = pen;
        smallEraser = small;
        setColor(pen.colour);
        setFont(pen.font);
        deathFlag = &probeDeaths();
    }
    StrokeProbe(const StrokeProbe &other) = default;

    bool creationInput(QEvent *event) override
    {
        log << QStringLiteral("create ") + describe(event);
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            points = {static_cast<QMouseEvent *>(event)->pos()};
            history().beginRecord(ezOpRecord::Drawn);
            history().addStep(points.last().x(), points.last().y(), event->type());
            return false;
        case QEvent::MouseMove:
            points << static_cast<QMouseEvent *>(event)->pos();
            history().addStep(points.last().x(), points.last().y(), event->type());
            return false;
        case QEvent::MouseButtonRelease:
            if (points.size() > 1) {
                history().commitRecord();
                const QRect r = QPolygon(points).boundingRect();
                setBox(r.topLeft(), r.bottomRight());
            } else {
                history().discardRecord();
            }
            return true;
        default:
            return false;
        }
    }
    void paint(QPainter *painter, int dx, int dy) override
    {
        painter->fillRect(QRect(box().topLeft() + QPoint(dx, dy), box().size()), colour());
    }

    QVector<QPoint> points;
};

// A shape of several clicks (triangle, free polygon, angle): every press adds a corner; a
// double click ends it at the next release when it has at least minCorners corners.
class ShapeProbe : public StrokeProbe
{
public:
    using StrokeProbe::StrokeProbe;

    bool creationInput(QEvent *event) override
    {
        log << QStringLiteral("create ") + describe(event);
        const auto *m = static_cast<QMouseEvent *>(event);
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (points.isEmpty())
                history().beginRecord(ezOpRecord::Drawn);
            points << m->pos();
            history().addStep(m->x(), m->y(), event->type());
            return false;
        case QEvent::MouseButtonDblClick:
            ended = true;
            return false;
        case QEvent::MouseButtonRelease:
            if (!ended || points.size() < minCorners)
                return false;
            history().commitRecord();
            setBox(QPolygon(points).boundingRect().topLeft(),
                   QPolygon(points).boundingRect().bottomRight());
            return true;
        default:
            return false;
        }
    }

    bool ended = false;
    static int minCorners;
};
inline int ShapeProbe::minCorners = 2;

// The shape-recognition pen: at its release it hands what it "recognised" to the board's
// teaching-tool manager, as the real recogniser does. Never replayable.
class RecognizerProbe : public StrokeProbe
{
public:
    using StrokeProbe::StrokeProbe;

    bool creationInput(QEvent *event) override
    {
        log << QStringLiteral("create ") + describe(event);
        if (event->type() != QEvent::MouseButtonRelease)
            return false;
        ezToolsMgr *tools = CurrentBoard ? CurrentBoard->tools() : nullptr;
        if (tools && recognises == 1)
            tools->setRecognizedPolygon(QPoint(10, 20), QPoint(60, 70), 3,
                                        {QPoint(10, 70), QPoint(60, 70), QPoint(35, 20)}, 1);
        else if (tools && recognises == 2)
            tools->setRecognizedCircle(326, 0, QPoint(10, 20), 40.0f, 50.0f, 30.0f, 30.5f, 1);
        return true;
    }
    bool canReplay() const override { return false; }

    // 0 nothing, 1 a triangle, 2 a circle.
    static int recognises;
};
inline int RecognizerProbe::recognises = 0;

// Log of the text boxes that started editing again: "<text> at <index>".
inline QStringList &textEditingLog()
{
    static QStringList log;
    return log;
}

template <class T>
ItemClass drawingProbeClass(int type)
{
    ItemClass c = probeClass(type);
    c.createForTool = [type](int tool, const ToolContext &context, const PenStyle &style,
                             bool small) -> std::unique_ptr<ezPaint> {
        return std::make_unique<T>(type, context, style, tool, small);
    };
    // Items a test placed itself are plain probes and copy as those.
    const auto plainClone = c.clone;
    c.clone = [plainClone](const ezPaint &item) -> std::unique_ptr<ezPaint> {
        if (const auto *probe = dynamic_cast<const T *>(&item))
            return std::make_unique<T>(*probe);
        return plainClone(item);
    };
    return c;
}

// Every row joined by a stand-in; the drawing tools make the probes above. A text box
// (215) is a plain probe that is complete at its release and can be edited again.
inline void joinBoardProbes()
{
    joinAllProbes();
    for (int type : {400, 402, 404, 406, 418, 419})
        ItemClassTable::join(type, drawingProbeClass<StrokeProbe>(type));
    for (int type : {409, 417, 423})
        ItemClassTable::join(type, drawingProbeClass<ShapeProbe>(type));
    ItemClassTable::join(433, drawingProbeClass<RecognizerProbe>(433));
    ItemClass text = probeClass(405);
    text.startEditing = [](ezPaint &item, const ToolContext &context, int index) {
        auto &probe = static_cast<TableProbe &>(item);
        textEditingLog() << QStringLiteral("%1 at %2 editor %3").arg(probe.text).arg(index)
                                .arg(context.textEdit ? "set" : "none");
    };
    ItemClassTable::join(405, text);
    ShapeProbe::minCorners = 2;
    RecognizerProbe::recognises = 0;
    textEditingLog().clear();
}

// A board of a small screen in a temporary working folder: the hidden board window and the
// controller it built. Pointer helpers take window positions.
struct BoardFixture
{
    enum : int { Width = 320, Height = 240 };

    TestAppDir dir;
    bool prepared = prepare();
    CommandWindow window;
    BoardManage &board = *window.board();
    // Record times: every reading of the clock is one second later than the last.
    QTime clock = QTime(9, 0);

    BoardFixture()
    {
        // A white page, as the board window gives the board before it is shown.
        QPixmap page(Width, Height);
        page.fill(Qt::white);
        board.setBackgroundPicture(page);
        board.history().setTimeSource([this] {
            clock = clock.addSecs(1);
            return clock;
        });
    }
    ~BoardFixture()
    {
        board.pageManager()->waitForPictures();
        resetCurrentBoard();
    }

    static bool prepare()
    {
        ScreenWidth = Width;
        ScreenHeight = Height;
        prepareTmpFolder(WorkDirPath);
        return true;
    }

    static QMouseEvent event(QEvent::Type type, const QPoint &p)
    {
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton
                                                                             : Qt::LeftButton;
        return QMouseEvent(type, QPointF(p), QPointF(p), QPointF(p), Qt::LeftButton, buttons,
                           Qt::NoModifier);
    }
    bool press(const QPoint &p, bool small = false)
    {
        QMouseEvent e = event(QEvent::MouseButtonPress, p);
        return board.mousePress(&e, small);
    }
    bool move(const QPoint &p)
    {
        QMouseEvent e = event(QEvent::MouseMove, p);
        return board.mouseMove(&e);
    }
    bool release(const QPoint &p)
    {
        QMouseEvent e = event(QEvent::MouseButtonRelease, p);
        return board.mouseRelease(&e);
    }
    bool doubleClick(const QPoint &p)
    {
        QMouseEvent e = event(QEvent::MouseButtonDblClick, p);
        return board.doubleClick(&e);
    }
    // Press, moves through the points, release at the last.
    void stroke(const QVector<QPoint> &points)
    {
        press(points.first());
        for (int i = 1; i < points.size(); ++i)
            move(points.at(i));
        release(points.last());
    }

    void useTool(int toolMode, int toolCode, int shapeCode = 0)
    {
        board.setToolMode(toolMode);
        board.setToolCode(toolCode);
        board.setShapeCode(shapeCode);
    }

    // A committed item of the page, as a finished drawing leaves it.
    TableProbe *addItem(int type, const QRect &box, const QString &text = QString())
    {
        auto item = std::make_unique<TableProbe>(type);
        item->text = text;
        item->setBox(box.topLeft(), box.bottomRight());
        item->deathFlag = &probeDeaths();
        TableProbe *raw = item.get();
        const int id = board.store()->addItem(std::move(item));
        board.canvas()->addItem(raw);
        board.history().record(board.currentPageId(), id, Work::ItemDrawn, false);
        return raw;
    }

    const WorkRecord &lastRecord() const { return board.history().at(board.history().count() - 1); }
    int recordCount() const { return board.history().count(); }

    QImage paintWindow()
    {
        QImage image(Width, Height, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        board.paint(&painter);
        return image;
    }
};

#endif
