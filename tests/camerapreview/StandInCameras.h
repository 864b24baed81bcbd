#ifndef STANDINCAMERAS_H
#define STANDINCAMERAS_H

// Stand-in cameras for the tests that run the camera library as the program does, and
// what such a test looks for in a preview.
#include <QAbstractItemView>
#include <QComboBox>
#include <QImage>
#include <QPair>
#include <QSettings>
#include <QtTest>

namespace StandInCameras {

// A camera as the installation setting names it: a name and an FFmpeg input.
using Camera = QPair<QString, QString>;

inline void write(const QString &settingsFile, const QList<Camera> &cameras)
{
    QSettings s(settingsFile, QSettings::IniFormat);
    s.remove(QString());
    s.beginWriteArray(QStringLiteral("CameraStandIns"));
    for (int i = 0; i < cameras.size(); ++i) {
        s.setArrayIndex(i);
        s.setValue(QStringLiteral("name"), cameras.at(i).first);
        s.setValue(QStringLiteral("input"), cameras.at(i).second);
    }
    s.endArray();
    s.sync();
}

// True when the picture has more than one colour: the test pattern, not a black frame.
inline bool hasPattern(const QImage &image)
{
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); y += 7)
        for (int x = 0; x < image.width(); x += 7)
            if (image.pixel(x, y) != first)
                return true;
    return false;
}

// Opens the combo's list with a click, points at the item at index and clicks it. The
// list takes no release in the first moments after it opens, so the click is repeated
// until the list closes.
inline bool chooseWithClicks(QComboBox *combo, int index)
{
    QTest::mouseClick(combo, Qt::LeftButton, {}, combo->rect().center());
    QAbstractItemView *view = combo->view();
    if (!QTest::qWaitForWindowExposed(view->window()))
        return false;
    const QPoint item = view->visualRect(view->model()->index(index, 0)).center();
    QTest::mouseMove(view->viewport(), item);
    return QTest::qWaitFor([&] {
        if (view->window()->isVisible())
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item);
        return !view->window()->isVisible();
    }, 5000);
}

} // namespace StandInCameras

#endif
