// Cost of handwriting recognition: one character from its last stroke to the result
// notification (the character classified again with all its strokes), and a line of ten
// characters recognised in one go from the last stroke (ten classifications).
#include "bench/BenchMain.h"
#include "recognition/voim.h"

#include <QFile>
#include <QPoint>
#include <QVector>

namespace {

using Stroke = QVector<QPoint>;

// 中 and 大 in a 200 x 200 cell, as written by hand.
const QVector<Stroke> Zhong = {{{45, 59}, {46, 86}, {49, 113}},
                               {{45, 59}, {102, 60}, {159, 61}, {159, 86}, {156, 113}},
                               {{49, 111}, {102, 113}, {157, 109}},
                               {{97, 30}, {96, 112}, {97, 194}}};
const QVector<Stroke> Da = {{{25, 70}, {70, 69}, {120, 68}, {175, 70}},
                            {{100, 20}, {98, 80}, {85, 120}, {60, 155}, {25, 185}},
                            {{100, 85}, {120, 125}, {145, 155}, {180, 182}}};

// Kept outside any object because the library calls back a plain function, which cannot capture a
// counter. It is never reset; callers compare it with an earlier reading.
int s_results = 0;
void countResult(voim_Engine *, voim_Recognizer *, int code, unsigned char *)
{
    if (code == VOIM_NOTIFY_RESULT)
        ++s_results;
}

// Owns the three library handles for one benchmark run and destroys them in reverse order of
// creation. It must not be copied, since both copies would destroy the same handles. Callers check
// ready before adding strokes.
struct Library
{
    voim_Engine *engine = nullptr;
    voim_LanguageManager *manager = nullptr;
    voim_Recognizer *recognizer = nullptr;
    bool ready = false;

    Library()
    {
        const QString conf = (qEnvironmentVariableIsSet("KOVA_BIN_DIR")
                                  ? qEnvironmentVariable("KOVA_BIN_DIR")
                                  : QStringLiteral(KOVA_BIN_DIR_DEFAULT))
                             + QStringLiteral("/conf/");
        // The pair of null pointers marks the end of the property list.
        voim_Property lang[2] = {{const_cast<char *>("lang"), const_cast<char *>("zh-CN")},
                                 {nullptr, nullptr}};
        engine = voim_createEngine(QFile::encodeName(conf + QStringLiteral("Engine.properties")), lang);
        manager = voim_createLanguageManager(
            engine, QFile::encodeName(conf + QStringLiteral("LanguageManager.properties")), 0);
        recognizer = voim_createRecognizer(
            engine, manager, QFile::encodeName(conf + QStringLiteral("Recognizer.properties")), 0);
        // Leaves ready false, which makes the benchmark skip itself.
        if (!recognizer)
            return;
        voim_refreshLanguageList(engine, manager);
        voim_setNotificationCallback(engine, recognizer, countResult, nullptr);
        ready = voim_setMode(engine, recognizer, "zh-CN", "text");
    }
    ~Library()
    {
        voim_destroyRecognizer(engine, recognizer);
        voim_destroyLanguageManager(engine, manager);
        voim_destroyEngine(engine);
    }
    void add(const Stroke &s, const QPoint &offset)
    {
        // The library takes the coordinates as two separate arrays, so the points are split here.
        // The offset moves the cell: (45, 59) with offset (300, 300) becomes (345, 359).
        QVector<float> x, y;
        for (const QPoint &p : s) {
            x << float(p.x() + offset.x());
            y << float(p.y() + offset.y());
        }
        voim_addStroke(engine, recognizer, x.constData(), 1, y.constData(), 1, s.size());
    }
};

void BM_HandwritingCharacter(benchmark::State &state)
{
    Library lib;
    if (!lib.ready) {
        state.SkipWithError("no handwriting model");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        voim_commit(lib.engine, lib.recognizer);
        // Stops one short of the end: three of the four strokes go in untimed, and the fourth is
        // kept for the measured part.
        for (int i = 0; i + 1 < Zhong.size(); ++i)
            lib.add(Zhong[i], QPoint(300, 300));
        // Delivers notifications already posted for the earlier strokes, so they are counted
        // before the reading is taken and not in the measured part.
        QCoreApplication::sendPostedEvents();
        const int before = s_results;
        state.ResumeTiming();
        lib.add(Zhong.last(), QPoint(300, 300));
        QCoreApplication::sendPostedEvents();
        // Exactly one new result must have arrived. With 7 counted before, only 8 passes; none or
        // two marks the run as failed.
        if (s_results != before + 1)
            state.SkipWithError("no result");
    }
}
BENCHMARK(BM_HandwritingCharacter)->Unit(benchmark::kMillisecond);

void BM_HandwritingLineOfTen(benchmark::State &state)
{
    Library lib;
    if (!lib.ready) {
        state.SkipWithError("no handwriting model");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        voim_commit(lib.engine, lib.recognizer);
        QCoreApplication::sendPostedEvents();
        for (int c = 0; c < 10; ++c) {
            const QVector<Stroke> &character = c % 2 ? Da : Zhong;
            // The cells are 200 wide and start 220 apart, which leaves a gap of 20: the first
            // spans x 20 to 220 and the second starts at 240.
            const QPoint at(20 + 220 * c, 300);
            for (int i = 0; i + 1 < character.size(); ++i)
                lib.add(character[i], at);
        }
        state.ResumeTiming();
        // Repeats the loop's values for c = 9: an odd index selects Da, and the cell starts at x =
        // 2000. A change to the number of characters or their spacing must be made here too.
        lib.add(Da.last(), QPoint(20 + 220 * 9, 300));
        QCoreApplication::sendPostedEvents();
        voim_Result *result = voim_getResult(lib.engine, lib.recognizer, 0, 1);
        // Reading the result and counting its items happen while the timer runs, so they are part
        // of the figure.
        if (voim_getItemCount(lib.engine, result) != 10)
            state.SkipWithError("not ten characters");
    }
}
BENCHMARK(BM_HandwritingLineOfTen)->Unit(benchmark::kMillisecond);
}

int main(int argc, char *argv[])
{
    return runGuiBenchmarks(argc, argv);
}
