// Pictures and document labels on a page: inserting a large photo (its copy into the page
// folder and its scaling to a new size), and composing a page of pictures and labels.
#include "BenchBoard.h"
#include "items/PageFolderFiles.h"
#include "items/ezPaintOffice.h"
#include "items/ezPaint_image.h"
#include "items/ezPaintmediaplayer.h"
#include "main/ProgramGlobals.h"
#include "main/ProgramResources.h"

#include <QDir>
#include <QFile>
#include <QMouseEvent>

using namespace BenchSupport;

namespace {

// A photo-like picture: smooth gradients with fine noise, so it compresses as a photo does.
QImage photo(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    quint32 seed = 99;
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int noise = int(seed >> 28);
            line[x] = qRgb((x * 255 / size.width() + noise) & 0xff,
                           (y * 255 / size.height() + noise) & 0xff, (x + y + noise) & 0xff);
        }
    }
    return image;
}

struct PhotoFolder
{
    PhotoFolder()
    {
        WorkDirPath = dir.path() + QStringLiteral("/");
        prepareTmpFolder(WorkDirPath);
        ScreenWidth = 1920;
        ScreenHeight = 1080;
        registerProgramResources();   // the labels' icons
    }
    ~PhotoFolder()
    {
        WorkDirPath.clear();
        ScreenWidth = 0;
        ScreenHeight = 0;
    }
    QTemporaryDir dir;
};

void sendCorner(ezPaint &item, QEvent::Type type, const QPoint &p)
{
    QMouseEvent event(type, QPointF(p), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    item.cornerResizeEvent(&event, 2);
}

// A 4000 x 3000 JPEG photo inserted at (0, 0), then its corner dragged to half the size.
void BM_InsertPhoto(benchmark::State &state)
{
    PhotoFolder folder;
    const QSize size = tiny() ? QSize(400, 300) : QSize(4000, 3000);
    const QString source = folder.dir.filePath(QStringLiteral("photo.jpg"));
    photo(size).save(source, "JPEG", 90);
    for (auto _ : state) {
        ezPaint_image item(source, 0, 0);
        sendCorner(item, QEvent::MouseButtonPress, QPoint());
        sendCorner(item, QEvent::MouseMove, QPoint(size.width() / 2, size.height() / 2));
        sendCorner(item, QEvent::MouseButtonRelease, QPoint(size.width() / 2, size.height() / 2));
        benchmark::DoNotOptimize(item.image.bits());
        state.PauseTiming();
        QFile::remove(item.fileName);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InsertPhoto)->Unit(benchmark::kMillisecond);

// The share of the insertion that is reading the photo at its natural size.
void BM_DecodePhoto(benchmark::State &state)
{
    PhotoFolder folder;
    const QSize size = tiny() ? QSize(400, 300) : QSize(4000, 3000);
    const QString source = folder.dir.filePath(QStringLiteral("photo.jpg"));
    photo(size).save(source, "JPEG", 90);
    for (auto _ : state) {
        QImage image = readBoundedPicture(source);
        benchmark::DoNotOptimize(image.bits());
    }
}
BENCHMARK(BM_DecodePhoto)->Unit(benchmark::kMillisecond);

// A screen-size page of 20 pictures (400 x 300, five of them translucent) and 20 labels
// composed from scratch.
void BM_PaintPicturesAndLabels(benchmark::State &state)
{
    PhotoFolder folder;
    const QString source = folder.dir.filePath(QStringLiteral("picture.png"));
    photo(QSize(400, 300)).save(source);
    ezCanvas canvas;
    canvas.setPageColour(Qt::white);
    canvas.clearToPageColour();
    std::vector<std::unique_ptr<ezPaint>> items;
    for (int i = 0; i < 20; ++i) {
        auto picture = std::make_unique<ezPaint_image>(source, (i % 5) * 300, (i / 5) * 200);
        if (i % 4 == 0)
            picture->opacity = 153;
        items.push_back(std::move(picture));
    }
    for (int i = 0; i < 20; ++i) {
        const QString link = QStringLiteral("board|/lessons/unit %1/part %2.").arg(i / 4).arg(i);
        const QPoint at(1500 + (i % 2) * 200, 40 + i * 45);
        if (i % 2)
            items.push_back(std::make_unique<ezPaintmediaplayer>(link + "mp4", at.x(), at.y()));
        else
            items.push_back(std::make_unique<ezPaintOffice>(link + "docx", at.x(), at.y()));
    }
    for (size_t i = 0; i < items.size(); ++i) {
        items[i]->setItemId(int(i));
        canvas.addItem(items[i].get());
    }
    for (auto _ : state) {
        canvas.redraw(false);
        benchmark::ClobberMemory();
    }
    resetItemOrders();
    resetEraseBuffers();
}
BENCHMARK(BM_PaintPicturesAndLabels)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char *argv[])
{
    return runGuiBenchmarks(argc, argv);
}
