/*
 * Loads small QML documents into views made by QuickViewLibrary and checks what comes back through
 * plain QWidget and QObject pointers, with no Qt Quick type used here. The process's own memory
 * map shows when the libraries arrive: absent before the first view, present after it. For each
 * view the order is create, set the context names, set the source, then read status, root object
 * and errors. The remaining cases feed in documents that cannot load and widgets that are not
 * views.
 */
#include "main/QuickViewLibrary.h"
#include "tests/support/KovaTest.h"

#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>

namespace {

// The kernel lists each mapped shared library by path here, so searching the text for a name tells
// whether it is loaded. If the file cannot be opened the result is empty and matches no name.
QByteArray quickViewLibraryMaps()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) ? maps.readAll() : QByteArray();
}

// The root sets a height but no width, so a width seen later must come from the view. The bindings
// of said and holder read the context names greeting and owner.
const char QuickViewLibraryDocument[] = R"(import QtQuick 2.0
Rectangle {
    objectName: "root"
    height: 10
    property string said: greeting
    property string holder: owner.objectName
    signal picked(int n)
    function pick(n) { picked(n) }
}
)";

}

// The QML views the program makes through the module beside it: Qt Quick comes in with
// the first view, a view loads its document with the names it was given, and its root
// item is reached as a plain object.
class tst_quickviewlibrary : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void viewLoadsItsDocumentWithItsNames();
    void brokenDocumentsGiveTheirErrors_data();
    void brokenDocumentsGiveTheirErrors();
    void otherWidgetsAreLeftAlone();

private:
    QString write(const QString &name, const QByteArray &text);
    QTemporaryDir m_dir;
};

// Gives the full path, or a null string if the file cannot be opened or is not written whole;
// callers test for an empty result.
QString tst_quickviewlibrary::write(const QString &name, const QByteArray &text)
{
    QFile file(m_dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        return QString();
    return file.fileName();
}

// The absence of Qt Quick has to be checked here, ahead of the tests, because the first view made
// by any of them loads it.
void tst_quickviewlibrary::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The test core, like the program, does not link Qt Quick.
    QVERIFY(!quickViewLibraryMaps().contains("libQt5Quick"));
}

void tst_quickviewlibrary::viewLoadsItsDocumentWithItsNames()
{
    QObject owner;   // outlives the view that reads it
    owner.setObjectName(QStringLiteral("panel"));
    QWidget host;
    QWidget *view = QuickViewLibrary::create(&host, QuickEntrySizeRootToView | QuickEntryTransparent);
    QVERIFY(QuickViewLibrary::available());
    QVERIFY(QuickViewLibrary::isView(view));
    QCOMPARE(view->parentWidget(), &host);
    QVERIFY(quickViewLibraryMaps().contains("libQt5Quick"));
    QVERIFY(quickViewLibraryMaps().contains("libQuickEntry.so"));
    QVERIFY(view->testAttribute(Qt::WA_AlwaysStackOnTop));
    QCOMPARE(view->property("resizeMode").toInt(), 1);   // the root takes the view's size
    // A view without a source is neither ready nor in error, and has no root yet.
    QCOMPARE(QuickViewLibrary::status(view), int(QuickEntryNull));
    QVERIFY(!QuickViewLibrary::rootObject(view));

    // Both names are set before the source, so the document's bindings find them when first
    // evaluated. The variant holds just a pointer to owner.
    QuickViewLibrary::setContextProperty(view, QStringLiteral("owner"), QVariant::fromValue<QObject *>(&owner));
    QuickViewLibrary::setContextProperty(view, QStringLiteral("greeting"), QStringLiteral("你好"));
    view->setFixedSize(120, 40);
    const QString document = write(QStringLiteral("view.qml"), QuickViewLibraryDocument);
    QVERIFY(!document.isEmpty());
    QuickViewLibrary::setSource(view, QUrl::fromLocalFile(document));
    // Ready is expected straight after setSource, with no event loop in between, as the document
    // is a local file.
    QCOMPARE(QuickViewLibrary::status(view), int(QuickEntryReady));
    QVERIFY(QuickViewLibrary::errors(view).isEmpty());
    QObject *root = QuickViewLibrary::rootObject(view);
    QVERIFY(root);
    QCOMPARE(root->objectName(), QStringLiteral("root"));
    QCOMPARE(root->property("said").toString(), QStringLiteral("你好"));
    QCOMPARE(root->property("holder").toString(), QStringLiteral("panel"));
    // The 120 is the view's fixed width, handed to the root by QuickEntrySizeRootToView.
    QCOMPARE(root->property("width").toReal(), 120.0);

    // A name given again reaches the loaded document; its signals reach the program.
    QuickViewLibrary::setContextProperty(view, QStringLiteral("greeting"), QStringLiteral("again"));
    QCOMPARE(root->property("said").toString(), QStringLiteral("again"));
    QSignalSpy picked(root, SIGNAL(picked(int)));
    // A QML function with untyped parameters takes QVariant in its meta-object, so the 7 must be
    // passed as a QVariant; an int argument would match no method. The signal declares its int,
    // hence picked(int) above.
    QVERIFY(QMetaObject::invokeMethod(root, "pick", Q_ARG(QVariant, 7)));
    QCOMPARE(picked.count(), 1);
    QCOMPARE(picked.first().first().toInt(), 7);

    // Without flags neither option applies: the view does not stay on top and keeps resize mode 0,
    // where the flagged one had 1.
    QWidget *plain = QuickViewLibrary::create(&host);
    QVERIFY(QuickViewLibrary::isView(plain));
    QVERIFY(!plain->testAttribute(Qt::WA_AlwaysStackOnTop));
    QCOMPARE(plain->property("resizeMode").toInt(), 0);
}

void tst_quickviewlibrary::brokenDocumentsGiveTheirErrors_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("text");   // empty: no such file
    QTest::newRow("missing file") << "absent.qml" << QByteArray();
    QTest::newRow("syntax") << "syntax.qml" << QByteArray("import QtQuick 2.0\nItem { width: }\n");
    QTest::newRow("unknown type") << "unknown.qml" << QByteArray("import QtQuick 2.0\nNoSuchItem {}\n");
}

void tst_quickviewlibrary::brokenDocumentsGiveTheirErrors()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, text);
    // For the empty text the path is built but nothing is written, so the view is pointed at a
    // file that does not exist.
    const QString path = text.isEmpty() ? m_dir.filePath(name) : write(name, text);
    QVERIFY(!path.isEmpty());
    QWidget host;
    QWidget *view = QuickViewLibrary::create(&host);
    QuickViewLibrary::setSource(view, QUrl::fromLocalFile(path));
    QCOMPARE(QuickViewLibrary::status(view), int(QuickEntryError));
    QVERIFY(!QuickViewLibrary::rootObject(view));
    const QStringList errors = QuickViewLibrary::errors(view);
    QVERIFY(!errors.isEmpty());
    // The first error must name the document, so that a reader of the message knows which file
    // failed.
    QVERIFY2(errors.first().contains(name), qPrintable(errors.join('\n')));
}

void tst_quickviewlibrary::otherWidgetsAreLeftAlone()
{
    QLabel label;
    QWidget *none = nullptr;
    // The cast gives both list entries the type QWidget*, which the braced list needs to deduce
    // its type. The label is a widget of another kind, none a null pointer.
    for (QWidget *widget : {static_cast<QWidget *>(&label), none}) {
        QVERIFY(!QuickViewLibrary::isView(widget));
        QuickViewLibrary::setContextProperty(widget, QStringLiteral("greeting"), QStringLiteral("x"));
        QuickViewLibrary::setSource(widget, QUrl(QStringLiteral("qrc:/localqml/flickr.qml")));
        QVERIFY(!QuickViewLibrary::rootObject(widget));
        // Even after setSource the status is Null, not Error: for such widgets the calls leave no
        // trace.
        QCOMPARE(QuickViewLibrary::status(widget), int(QuickEntryNull));
        QVERIFY(QuickViewLibrary::errors(widget).isEmpty());
    }
}

KOVA_TEST_MAIN(tst_quickviewlibrary)
#include "tst_quickviewlibrary.moc"
