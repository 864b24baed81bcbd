#ifndef KOVATEST_H
#define KOVATEST_H

#include "main/ProgramResources.h"

#include <QApplication>
#include <QtTest>

// QTEST_MAIN with the program's resources registered.
#define KOVA_TEST_MAIN(TestObject)                         \
    int main(int argc, char *argv[])                       \
    {                                                      \
        QApplication app(argc, argv);                      \
        app.setAttribute(Qt::AA_Use96Dpi, true);           \
        registerProgramResources();                        \
        TestObject tc;                                     \
        QTEST_SET_MAIN_SOURCE_PATH                         \
        return QTest::qExec(&tc, argc, argv);              \
    }

#endif
