/*
 * Reads DataObject from two sides: through its meta-object, where properties are looked up by
 * index and name, and through a real ListView in an exposed window. Both tests rest on one
 * property order, held in Names and repeated in the delegate's list, so a property added to the
 * class has to be added in both places.
 */
#include "desktop/DataObject.h"
#include "tests/support/KovaTest.h"

#include <QMetaProperty>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>

// Entries of the local resource list as the QML list view reads them.
class tst_dataobject : public QObject
{
    Q_OBJECT
private slots:
    void propertiesAreConstantTextsInOrder();
    void listViewShowsEveryProperty();
};

namespace {

const QStringList Names{"title",        "imgPath",     "resourcePath", "resourceInfo",
                        "resourceSize", "resourceKey", "resourceId"};

// Each row joins the seven properties, read by name as the resource list's rows read them.
const char *const ListQml = R"qml(import QtQuick 2.15
ListView {
    width: 480; height: 200
    model: myModel
    delegate: Text {
        height: 24
        font.family: "WenQuanYi Zen Hei"
        text: [title, imgPath, resourcePath, resourceInfo, resourceSize, resourceKey,
               resourceId].join("|")
    }
    function rowText(i) { var row = itemAtIndex(i); return row ? row.text : "(no row)" }
}
)qml";

}

void tst_dataobject::propertiesAreConstantTextsInOrder()
{
    const DataObject entry("id7", "春天来了", "img/7.png", "res/7.mp4", "intro", "1.5M", "spring");
    const QMetaObject *meta = entry.metaObject();
    // The count includes what QObject declares itself, objectName among it, so the offset is taken
    // off to compare the class's own properties.
    QCOMPARE(meta->propertyCount() - meta->propertyOffset(), Names.size());
    // The id is the first constructor argument but the last property, so id7 moves from the front
    // to the end.
    const QStringList values{"春天来了", "img/7.png", "res/7.mp4", "intro", "1.5M", "spring", "id7"};
    for (int i = 0; i < Names.size(); ++i) {
        const QMetaProperty property = meta->property(meta->propertyOffset() + i);
        QCOMPARE(QString::fromLatin1(property.name()), Names.at(i));
        QCOMPARE(property.userType(), int(QMetaType::QString));
        QVERIFY(property.isConstant());
        QVERIFY(!property.isWritable());
        // A constant property needs no notify signal for a QML binding to use it.
        QVERIFY(!property.hasNotifySignal());
        QCOMPARE(property.read(&entry).toString(), values.at(i));
        QCOMPARE(property.read(&entry).toString(), values.at(i));
    }
    const DataObject empty({}, {}, {}, {}, {}, {}, {});
    for (const QString &name : Names)
        QCOMPARE(empty.property(name.toLatin1()).toString(), QString());
}

void tst_dataobject::listViewShowsEveryProperty()
{
    // Declared before the view and so destroyed after it: the entries, its children, outlive the
    // delegates that read them.
    QObject owner;
    const QList<QObject *> entries{
        new DataObject("r1", "一年级语文：春天来了", "/p/1.png", "/r/1.mp4", "课文朗读", "12.3M", "春天", &owner),
        new DataObject({}, {}, {}, {}, {}, {}, {}, &owner),
        new DataObject("r3", "Fractions", "/p/3.png", "/r/3.swf", "Halves", "800K", "maths", &owner)};
    QTemporaryDir dir;
    QFile file(dir.filePath("list.qml"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(ListQml);
    file.close();

    QQuickView view;
    // The model has to be in the context before the source loads, because the bindings look it up
    // then.
    view.rootContext()->setContextProperty("myModel", QVariant::fromValue(entries));
    view.setSource(QUrl::fromLocalFile(file.fileName()));
    QCOMPARE(view.status(), QQuickView::Ready);
    view.show();
    // itemAtIndex finds a row once the view has created it. Three rows of 24 pixels take 72 of the
    // 200, so they fit without scrolling.
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    // Seven empty texts joined leave six separators.
    const QStringList expected{"一年级语文：春天来了|/p/1.png|/r/1.mp4|课文朗读|12.3M|春天|r1", "||||||",
                               "Fractions|/p/3.png|/r/3.swf|Halves|800K|maths|r3"};
    for (int i = 0; i < expected.size(); ++i) {
        QVariant text;
        QVERIFY(QMetaObject::invokeMethod(view.rootObject(), "rowText", Q_RETURN_ARG(QVariant, text),
                                          Q_ARG(QVariant, i)));
        QCOMPARE(text.toString(), expected.at(i));
    }
}

KOVA_TEST_MAIN(tst_dataobject)
#include "tst_dataobject.moc"
