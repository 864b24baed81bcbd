// The shared library as the recorder uses it: its exported names and data layout, the
// object without a camera (in a process of its own: the device list is built once per
// process), and, with two stand-in cameras, the chooser run modally, a camera chosen
// and the chooser closed with clicks, beside the program's own picture button.
#include "StandInCameras.h"

#include "camerapreview/QuadrivoPreview.h"
#include "tests/support/KovaTest.h"
#include "tests/support/ScopedEnv.h"

#include KOVA_PROGRAM_IMAGE_BUTTON

#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <cstddef>
#include <cstring>
#include <type_traits>

namespace {

// The two sources must look different and have different text: hasPattern() is used to recognise
// the first, and devName is compared with these very strings.
const QString PatternA = QStringLiteral("lavfi:testsrc=size=640x480:rate=25");
const QString GreenB = QStringLiteral("lavfi:color=c=0x00c000:size=640x480:rate=25");
// Set only in the environment of the process that withoutACamera() starts; its presence tells each
// function which of the two processes it is in.
const char ChildMark[] = "KOVA_QUADRIVO_CHILD";

// Finds the chooser by the class name in its meta-object, so the test needs no header for it. Null
// means that no such window is visible, which the tests also use to check that it has closed.
QWidget *openChooser()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && qstrcmp(w->metaObject()->className(), "AnalogClock") == 0)
            return w;
    return nullptr;
}

// The video area is recognised by the exact text of its style sheet among the chooser's direct
// children. Changing that text in the library makes this return null.
QWidget *videoAreaOf(QWidget *chooser)
{
    for (QWidget *w : chooser->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (w->styleSheet() == QStringLiteral("border:2px solid black;"))
            return w;
    return nullptr;
}

} // namespace

class TestQuadrivoPreview : public QObject
{
    Q_OBJECT

private:
    // Holds the empty node folder and serves as the current folder during the run, so
    // cleanupTestCase() moves back out before it is removed.
    QTemporaryDir m_dir;
    std::unique_ptr<ScopedEnv> m_v4l2Dir;
    QString m_previousCurrent;

private slots:
    void initTestCase()
    {
        QDir().mkpath(m_dir.filePath(QStringLiteral("nodes")));
        m_v4l2Dir = std::make_unique<ScopedEnv>("KOVA_V4L2_DIR",
                                                m_dir.filePath(QStringLiteral("nodes")).toLocal8Bit());
        // The chooser writes its log into the current folder.
        m_previousCurrent = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
        // The child must find no settings, so only the parent writes the two cameras. The path has
        // to come from the environment, as the file there is written to.
        if (!qEnvironmentVariableIsSet(ChildMark)) {
            const QString settings = QString::fromLocal8Bit(qgetenv("KOVA_SETTINGS_FILE"));
            QVERIFY(!settings.isEmpty());
            QDir().mkpath(QFileInfo(settings).absolutePath());
            StandInCameras::write(settings, {{QStringLiteral("A"), PatternA},
                                             {QStringLiteral("B"), GreenB}});
        }
    }
    void cleanupTestCase() { QDir::setCurrent(m_previousCurrent); }

    // Compares the sets both ways: a missing export fails as surely as an extra one. nm lists the
    // dynamic symbols, demangled, and leaves out those the library merely imports.
    void theLibraryExportsTheFiveMembersAndNothingElse()
    {
        if (qEnvironmentVariableIsSet(ChildMark))
            QSKIP("the parent checks this");
        const QString library = qEnvironmentVariable("KOVA_BIN_DIR")
                                + QStringLiteral("/libQuadrivoPreview.so");
        QProcess nm;
        nm.start(QStringLiteral("nm"), {QStringLiteral("-DC"), QStringLiteral("--defined-only"), library});
        QVERIFY(nm.waitForFinished(30000));
        QCOMPARE(nm.exitCode(), 0);
        // A set, because a constructor can be exported as two symbols that demangle to the same
        // name.
        QSet<QString> exported;
        for (const QByteArray &line : nm.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> fields = line.trimmed().split(' ');
            if (fields.size() < 3)
                continue;
            // A line reads address, type, name, but a demangled name may contain spaces. For
            // "initVideoWin(unsigned long long)" the third field stops at "unsigned", so the name
            // is taken from where that field begins to the end of the line.
            exported << QString::fromLatin1(line.mid(line.indexOf(fields.at(2))));
        }
        const QSet<QString> expected {
            QStringLiteral("QuadrivoPreview::QuadrivoPreview()"),
            QStringLiteral("QuadrivoPreview::cameraPreview()"),
            QStringLiteral("QuadrivoPreview::initVideoWin(unsigned long long)"),
            QStringLiteral("QuadrivoPreview::setDefaultDevName(char*)"),
            QStringLiteral("QuadrivoPreview::operator=(QuadrivoPreview const&)"),
        };
        QCOMPARE(exported, expected);
    }

    // Code built against the class reaches its members at fixed offsets. With 8-byte pointers
    // devName is at 0, devExist at 8 and the size is 16, padding included.
    void theDataMembersKeepTheirPlaces()
    {
        QCOMPARE(offsetof(QuadrivoPreview, devName), size_t(0));
        QCOMPARE(offsetof(QuadrivoPreview, devExist), sizeof(char *));
        QCOMPARE(sizeof(QuadrivoPreview), 2 * sizeof(char *));
        QCOMPARE(sizeof(QuadrivoPreview::devExist), size_t(1));
        QVERIFY(std::is_standard_layout<QuadrivoPreview>::value);
        QVERIFY(!std::is_polymorphic<QuadrivoPreview>::value);
        QVERIFY(std::is_trivially_destructible<QuadrivoPreview>::value);

        QuadrivoPreview one;
        QuadrivoPreview other;
        QVERIFY(one.devName != other.devName);
        // Assignment copies the pointer, not the text, so both objects then use one buffer. The
        // trivial destructor checked above means that neither object frees it.
        other = one;
        QCOMPARE(other.devName, one.devName);
        QCOMPARE(other.devExist, one.devExist);
    }

    void withoutACamera()
    {
        // The parent's part: start this program again with the mark set and a settings path where
        // no file exists, running this one function. The child's output is merged so that a
        // failure here shows it.
        if (!qEnvironmentVariableIsSet(ChildMark)) {
            QTemporaryDir empty;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QString::fromLatin1(ChildMark), QStringLiteral("1"));
            env.insert(QStringLiteral("KOVA_SETTINGS_FILE"), empty.filePath(QStringLiteral("none.conf")));
            QProcess child;
            child.setProcessEnvironment(env);
            child.setProcessChannelMode(QProcess::MergedChannels);
            child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("withoutACamera")});
            QVERIFY(child.waitForFinished(60000));
            QVERIFY2(child.exitCode() == 0, child.readAll().constData());
            return;
        }
        QuadrivoPreview preview;
        QVERIFY(!preview.devExist);
        QVERIFY(preview.devName);
        QCOMPARE(QByteArray(preview.devName, 100), QByteArray(100, '\0'));

        char buffer[100];
        std::memset(buffer, 'x', sizeof buffer);
        // With no camera the call reports false and must leave the caller's 100 bytes untouched.
        QVERIFY(!preview.setDefaultDevName(buffer));
        QCOMPARE(QByteArray(buffer, 100), QByteArray(100, 'x'));

        // Returns at once: no event loop runs, no window shows.
        bool loopRan = false;
        QTimer guard;
        guard.setSingleShot(true);
        // A zero timer fires only if an event loop runs. Should cameraPreview() open a modal
        // window after all, this closes it, so the test fails instead of hanging.
        connect(&guard, &QTimer::timeout, this, [&] {
            loopRan = true;
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
        });
        guard.start(0);
        preview.cameraPreview();
        guard.stop();
        QVERIFY(!loopRan);
        QVERIFY(!openChooser());
        QCOMPARE(QByteArray(preview.devName, 100), QByteArray(100, '\0'));
    }

    void theRecorderChoosesTheSecondCamera()
    {
        if (qEnvironmentVariableIsSet(ChildMark))
            QSKIP("the parent checks this");
        // As the recorder: one object on the heap for the whole run.
        auto *preview = new QuadrivoPreview;
        QVERIFY(preview->devExist);
        // Before any choice, the first camera is the default.
        QCOMPARE(QByteArray(preview->devName), PatternA.toLocal8Bit());
        // Copied before the choice is made, so that the last checks can show the new name arriving
        // through the shared buffer.
        QuadrivoPreview seen;
        seen = *preview;

        QWidget recorder;
        recorder.setGeometry(50, 60, 300, 200);
        recorder.show();
        QVERIFY(QTest::qWaitForWindowExposed(&recorder));
        preview->initVideoWin(recorder.winId());
        // Handing over the window's id must not move or resize the window.
        QCOMPARE(recorder.geometry(), QRect(50, 60, 300, 200));

        QStringList items;
        bool patternShown = false;
        bool chosen = false;
        bool ownButton = false;
        // Queued beforehand because cameraPreview() blocks in its modal loop, and this runs inside
        // that loop. It only records results; a QVERIFY here would leave just the lambda, not the
        // test.
        QTimer::singleShot(0, this, [&] {
            QWidget *chooser = openChooser();
            QWidget *area = chooser ? videoAreaOf(chooser) : nullptr;
            auto *combo = chooser ? chooser->findChild<QComboBox *>() : nullptr;
            auto *close = chooser ? chooser->findChild<QAbstractButton *>() : nullptr;
            if (!area || !combo || !close)
                return;
            for (int i = 0; i < combo->count(); ++i)
                items << combo->itemText(i);
            // Waiting this way keeps events running, so frames can go on arriving while the area
            // is grabbed again and again.
            patternShown = QTest::qWaitFor(
                [&] { return StandInCameras::hasPattern(area->grab().toImage()); }, 5000);
            // Index 1 is the second entry, camera B.
            chosen = StandInCameras::chooseWithClicks(combo, 1);
            // The library's button is its own class, not the program's of the same name.
            ownButton = !qobject_cast<QImageButton *>(close)
                        && qstrcmp(close->metaObject()->className(), "quadrivo::QImageButton") == 0;
            // Closing the chooser ends the modal loop and lets cameraPreview() return.
            QTest::mouseClick(close, Qt::LeftButton);
        });
        preview->cameraPreview();

        // Each label joins the camera's index and its name; the spelling is part of what is
        // compared.
        QCOMPARE(items, (QStringList {"Vedia Device 0:A", "Vedia Device 1:B"}));
        QVERIFY(patternShown);
        QVERIFY(chosen);
        QVERIFY(ownButton);
        QVERIFY(!openChooser());
        // The shared buffer shows the choice through both objects.
        QCOMPARE(QByteArray(preview->devName), GreenB.toLocal8Bit());
        QCOMPARE(QByteArray(seen.devName), GreenB.toLocal8Bit());
        // The program's own class must still report its unqualified name with the library loaded
        // beside it.
        QCOMPARE(QImageButton::staticMetaObject.className(), "QImageButton");
    }
};

KOVA_TEST_MAIN(TestQuadrivoPreview)
#include "tst_quadrivopreview.moc"
