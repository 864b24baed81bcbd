// The talking-book player: turning a view of two large JPEG pages decoded from the book
// and scaled to the labels, and decoding an MP3 span against real time.
#include "BenchMain.h"
#include "BenchSound.h"
#include "bookplayer/AbkBook.h"
#include "bookplayer/VelbrookState.h"
#include "bookplayer/mp3Player.h"
#include "bookplayer/readPen.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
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

} // namespace

int main(int argc, char *argv[])
{
    return runGuiBenchmarks<QApplication>(argc, argv);
}
