// The lesson reader: opening a book of the largest size, and decoding a sentence range
// against real time.
#include "BenchMain.h"
#include "BenchSound.h"
#include "BookFixture.h"
#include "LessonBookFixture.h"
#include "lessonreader/QLumaret.h"
#include "lessonreader/Tb3File.h"
#include "platform/InstallSettings.h"
#include "lessonreader/mp3Player.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>


namespace {

// Three benchmarks time the lesson reader through its own classes, on books and sound they make in
// a temporary folder outside the timed loops. One parses a book file again and again, one lets the
// player run a whole MP3 to its end signal, and one sends key presses to a shown lesson window.
// Tiny shortens the last two; it is true whenever the variable is set, even to 0. The BENCHMARK
// registrations read it during static initialisation, so it must stay above them.
const bool Tiny = qEnvironmentVariableIsSet("KOVA_BENCH_TINY");

// 260 sentences in a tree, each with two texts of a few hundred bytes and phonetic marks.
void BM_OpenBook(benchmark::State &state)
{
    using namespace LessonBookFixture;
    Book book;
    for (int i = 0; i < Tb3File::MaxSentences; ++i) {
        Sentence s;
        // The link to sentence n is 24 + 32 * n, and -1 means none. Sentence 37 has parent 30,
        // link 984, and next link 1240 for sentence 38; 30 itself is a root.
        s.parentLink = i % 10 ? 24 + 32 * (i - i % 10) : -1;
        s.nextSiblingLink = i + 1 < Tb3File::MaxSentences ? 24 + 32 * (i + 1) : -1;
        s.time = uint32_t(i * 300);
        for (int k = 0; k < 12; ++k)
            s.text1 += QByteArray("Where is the \x83\x88 library?\r\n");
        for (int k = 0; k < 12; ++k)
            s.text2 += QByteArray("\xcd\xbc\xca\xe9\xb9\xdd\xd4\xda\xc4\xc4\xc0\xef\xa3\xbf\r\n");
        book.sentences << s;
    }
    book.blockOffset = 400000;
    book.audioOffset = 400032;
    book.audio = BookFixture::silentFrames(20);
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("book.cvs")));
    if (!file.open(QIODevice::WriteOnly) || file.write(write(book)) < 0) {
        state.SkipWithError("cannot write the book");
        return;
    }
    // Closing flushes the buffered bytes, so the loop reads a complete file.
    file.close();
    for (auto _ : state) {
        // A new reader each pass, so nothing parsed earlier is reused; its construction and
        // destruction are timed too.
        Tb3File opened(testKey());
        if (opened.openFile(file.fileName()) != 0) {
            state.SkipWithError("the book did not open");
            return;
        }
        benchmark::DoNotOptimize(opened.sentences().data());
    }
}
BENCHMARK(BM_OpenBook)->Unit(benchmark::kMillisecond);

// A range on ALSA's "null" device, which takes samples at once: the time is the decoder's.
void BM_DecodeRange(benchmark::State &state)
{
    const int seconds = Tiny ? 3 : 60;
    QTemporaryDir dir;
    const QString mp3 = dir.filePath(QStringLiteral("lesson.mp3"));
    if (!writeBeepMp3(mp3, seconds)) {
        state.SkipWithError("ffmpeg cannot make the MP3");
        return;
    }
    mp3Player player(QStringLiteral("null"));
    PlaybackEnd end;
    QObject::connect(&player, &mp3Player::snd_end, [&end] { end.mark(); });
    for (auto _ : state) {
        // Cleared before play(), or the previous pass's mark would end the wait at once.
        end.reset();
        // The range must cover the whole file, because the counter below credits every pass with
        // the full length.
        if (player.play(mp3.toLocal8Bit(), 0, 0xFFFFFFFFu, 0) != 0) {
            state.SkipWithError("play refused the file");
            return;
        }
        end.wait();
        player.stop();
    }
    // Five passes of 60 s give 300 s of audio; done in 3 s of wall time, the counter reads 100.
    const double audio = double(seconds) * state.iterations();
    state.counters["realtime_x"] = benchmark::Counter(audio, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecodeRange)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(Tiny ? 1 : 5);

// A sentence change by key 3 (or back by 2) while the lesson plays: tree selection,
// texts shown and the next span's playback started; the sound goes to ALSA's "null".
void BM_SentenceChange(benchmark::State &state)
{
    using namespace LessonBookFixture;
    QTemporaryDir dir;
    const QString settings = dir.filePath(QStringLiteral("TZDesk.conf"));
    {
        // The inner scope destroys the QSettings, which writes the file before the lesson window
        // is made.
        QSettings s(settings, QSettings::IniFormat);
        s.setValue(QStringLiteral("AudioDevice"), QStringLiteral("null"));
        s.setValue(QStringLiteral("LessonBookKey"), QString::fromLatin1(testKey()));
    }
    InstallSettings::setFilePath(settings);
    Book book;
    for (int i = 0; i < 40; ++i) {
        Sentence s;
        s.time = uint32_t(i * 200);
        s.text1 = "Where is the \x83\x88 library? It is next to the park.";
        s.text2 = "\xcd\xbc\xca\xe9\xb9\xdd\xd4\xda\xc4\xc4\xc0\xef\xa3\xbf";
        book.sentences << s;
    }
    book.audio = BookFixture::silentFrames(40 * 80);
    QFile file(dir.filePath(QStringLiteral("lesson.cvs")));
    if (!file.open(QIODevice::WriteOnly) || file.write(write(book)) < 0) {
        state.SkipWithError("cannot write the book");
        return;
    }
    file.close();
    QLumaret lesson;
    lesson.resize(1024, 768);
    lesson.loadFile(file.fileName());
    lesson.show();
    lesson.key_1();
    int key = Qt::Key_3;
    for (auto _ : state) {
        // The key keeps its value between the two ends, so the selection sweeps up to 38 and back
        // to 0 and each press has a sentence to move to.
        if (lesson.current() == 0)
            key = Qt::Key_3;
        else if (lesson.current() == 38)
            key = Qt::Key_2;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        // sendEvent returns only after the window has handled the key, so the handler's work falls
        // inside the pass.
        QCoreApplication::sendEvent(&lesson, &press);
    }
    lesson.player().stop();
    // The settings file is deleted with dir, so the global path must not go on naming it.
    InstallSettings::setFilePath(QString());
}
BENCHMARK(BM_SentenceChange)->Unit(benchmark::kMillisecond)->Iterations(Tiny ? 2 : 100);

} // namespace

int main(int argc, char *argv[])
{
    return runGuiBenchmarks<QApplication>(argc, argv);
}
