// The talking-book player: turning a view of two large JPEG pages decoded from the book
// and scaled to the labels, decoding an MP3 span against real time, and the bookshelf's
// cover view of 300 books: filled from their JPEG covers, and searched.
#include "BenchMain.h"
#include "BenchSound.h"
#include "bookplayer/AbkBook.h"
#include "bookplayer/Book.h"
#include "bookplayer/VelbrookState.h"
#include "bookplayer/mp3Player.h"
#include "bookplayer/lQLineEdit.h"
#include "bookplayer/lQListWidget.h"
#include "bookplayer/readPen.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtEndian>

#include <benchmark/benchmark.h>

#include <ctime>

namespace {

const bool Tiny = qEnvironmentVariableIsSet("KOVA_BENCH_TINY");

void appendInt(QByteArray &bytes, qint32 value)
{
    char raw[4];
    qToLittleEndian(value, raw);
    bytes.append(raw, 4);
}

// A scanned-looking page: gradients, lines of "text" and noise, so JPEG has work to do.
QByteArray pagePicture(int seed)
{
    QImage image(1200, 1700, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 1200, 1700);
    g.setColorAt(0, QColor(250, 244, 228));
    g.setColorAt(1, QColor(230 - seed * 10, 220, 200));
    p.fillRect(image.rect(), g);
    p.setPen(QColor(40, 30, 20));
    for (int y = 120; y < 1600; y += 36) {
        for (int x = 100; x < 1100; x += 14 + (x * y + seed) % 11)
            p.drawLine(x, y, x + 9, y - 12 + (x + y) % 7);
    }
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 85);
    return bytes;
}

// A book of such pages without areas, written to path.
bool writeBook(const QString &path, int pages)
{
    QByteArray head(150, 'h');
    appendInt(head, 0);
    appendInt(head, 0);
    appendInt(head, pages);
    appendInt(head, 0);
    appendInt(head, 0);
    for (int k = 0; k < pages; ++k)
        appendInt(head, k);
    QByteArray pictures;
    const int start = 170 + 32 * pages;
    for (int k = 0; k < pages; ++k) {
        const QByteArray picture = pagePicture(k);
        for (qint32 v : {0, 0, 0, 1200, 1700, qint32(start + pictures.size()), qint32(picture.size())})
            appendInt(head, v);
        pictures += picture;
    }
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(head + pictures) == head.size() + pictures.size();
}

void BM_TurnView(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.abk"));
    if (!writeBook(path, 4)) {
        state.SkipWithError("cannot write the book");
        return;
    }
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir.path());   // the reader keeps its settings here
    {
        readPen reader;
        reader.setGeometry(0, 0, 983, 718);
        reader.loadBookFile(path);
        int view = 0;
        for (auto _ : state) {
            view = 2 - view;
            if (!reader.showPage(view))
                state.SkipWithError("the view did not turn");
        }
    }
    QDir::setCurrent(previous);
}
BENCHMARK(BM_TurnView)->Unit(benchmark::kMillisecond)->Iterations(Tiny ? 1 : 30);

double processCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

// The whole file as one span on ALSA's "null" device, which takes samples at once: the
// time is the decoder's alone.
void BM_DecodeSpan(benchmark::State &state)
{
    const int seconds = Tiny ? 3 : 60;
    QTemporaryDir dir;
    const QString mp3 = dir.filePath(QStringLiteral("speech.mp3"));
    if (!writeBeepMp3(mp3, seconds)) {
        state.SkipWithError("ffmpeg cannot make the MP3");
        return;
    }
    mp3Player player(QStringLiteral("null"));
    PlaybackEnd end;
    QObject::connect(&player, &mp3Player::media_onplayend, [&end] { end.mark(); });
    double cpu = 0;
    for (auto _ : state) {
        end.reset();
        const double before = processCpuSeconds();
        if (player.play(mp3.toLocal8Bit(), 0, 0xFFFFFFFFu, 0) != 0) {
            state.SkipWithError("play refused the file");
            return;
        }
        end.wait();
        cpu += processCpuSeconds() - before;
    }
    const double audio = double(seconds) * state.iterations();
    state.counters["realtime_x"] = benchmark::Counter(audio, benchmark::Counter::kIsRate);
    state.counters["cpu_pct_of_audio"] = cpu / audio * 100.0;
}
BENCHMARK(BM_DecodeSpan)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(Tiny ? 1 : 5);

// A data folder "data" of books, each with a 600 x 850 JPEG cover of its own, in a
// temporary folder that is the current one (the reader keeps its settings there) while
// the object lives.
class ShelfFolder
{
public:
    explicit ShelfFolder(int books)
        : m_previous(QDir::currentPath())
    {
        for (int i = 0; i < books && m_written; ++i)
            m_written = writeCover(QStringLiteral("book%1").arg(i), i);
        QDir::setCurrent(m_dir.path());
    }
    ~ShelfFolder() { QDir::setCurrent(m_previous); }

    bool written() const { return m_written; }
    QString data() const { return m_dir.filePath(QStringLiteral("data")); }
    QString infoFile() const { return m_dir.filePath(QStringLiteral("info.ini")); }

private:
    bool writeCover(const QString &name, int i) const
    {
        const QString folder = data() + QLatin1Char('/') + name;
        if (!QDir().mkpath(folder))
            return false;
        QImage cover(600, 850, QImage::Format_RGB32);
        QPainter p(&cover);
        QLinearGradient g(0, 0, 600, 850);
        g.setColorAt(0, QColor::fromHsv((i * 37) % 360, 160, 230));
        g.setColorAt(1, QColor(40, 30, 20));
        p.fillRect(cover.rect(), g);
        p.setPen(Qt::white);
        for (int y = 80; y < 800; y += 30)
            p.drawText(40, y, QStringLiteral("%1 - a line of the cover's title and blurb %2").arg(name).arg(y));
        p.end();
        return cover.save(folder + QLatin1Char('/') + name + QStringLiteral(".jpg"), "JPG", 85);
    }

    QTemporaryDir m_dir;
    QString m_previous;
    bool m_written = true;
};

const int ShelfBooks = Tiny ? 20 : 300;

// The shelf is built on its folder: the first page's covers are read and drawn into their
// frames at once (the time), the others on worker threads (all_covers_ms, until the last);
// no_books_ms is the same shelf over a folder without books: its windows alone.
void BM_ShelfFill(benchmark::State &state)
{
    ShelfFolder folder(ShelfBooks);
    if (!folder.written()) {
        state.SkipWithError("cannot write the covers");
        return;
    }
    double allCovers = 0;
    double empty = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        {
            // The windows alone, for telling the cover view's share.
            Book bare(folder.data() + QStringLiteral("-none"));
        }
        empty += clock.nsecsElapsed() / 1e6;
        clock.start();
        Book shelf(folder.data());
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        if (shelf.iconView()->count() != ShelfBooks)
            state.SkipWithError("not every book is shown");
        // The covers past the first page arrive from worker threads.
        while (shelf.coversPending() > 0)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        allCovers += clock.nsecsElapsed() / 1e6;
        QFile::remove(folder.infoFile());
    }
    state.counters["all_covers_ms"] = allCovers / state.iterations();
    state.counters["no_books_ms"] = empty / state.iterations();
}
BENCHMARK(BM_ShelfFill)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(Tiny ? 1 : 10);

// A search over the filled shelf refills the cover view with the matches ("ok1": 111 of
// 300, "book": all); its reset shows all again.
void BM_ShelfSearch(benchmark::State &state)
{
    ShelfFolder folder(ShelfBooks);
    if (!folder.written()) {
        state.SkipWithError("cannot write the covers");
        return;
    }
    Book shelf(folder.data());
    const QString key = QString::fromLatin1(state.range(0) ? "book" : "ok1");
    int shown = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        shelf.searchBox()->setText(key);
        shelf.SearchBook();
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        shown = shelf.iconView()->count();
        shelf.searchBox()->clear();
    }
    state.counters["shown"] = shown;
}
BENCHMARK(BM_ShelfSearch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(Tiny ? 1 : 20);

} // namespace

int main(int argc, char *argv[])
{
    return runGuiBenchmarks<QApplication>(argc, argv);
}
