#pragma once
// Entry point of a window test: runs the Qt Test object under the program's
// application object (title "Quenlith"), so that the default exception box,
// the message boxes and the beeps behave and are recorded as in the program.

#include "support/ui/x_screen.h"
#include "ui/application.h"

#include <QTest>

#define QUENLITH_TEST_MAIN(TestObject)                                  \
    int main(int argc, char **argv)                                     \
    {                                                                   \
        quenlith::TApplication app(argc, argv);                         \
        app.setTitle(QStringLiteral("Quenlith"));                       \
        TestObject test;                                                \
        QTEST_SET_MAIN_SOURCE_PATH                                      \
        return QTest::qExec(&test, argc, argv);                         \
    }

// The same for tests that look at a real screen: the application runs on the X
// display named by QUENLITH_TEST_DISPLAY (never on a desktop that DISPLAY may
// name), offscreen without one, where those tests skip
// (QUENLITH_REQUIRE_DISPLAY in support/ui/x_screen.h). Started with
// "--watch-screen", the program is the watching process of a ScreenWatch.
#define QUENLITH_X_TEST_MAIN(TestObject)                                                           \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        if (argc > 1 && qstrcmp(argv[1], "--watch-screen") == 0)                                   \
            return quenlith::test::WatchScreenMain(argc, argv);                                    \
        const QByteArray testDisplay = qgetenv("QUENLITH_TEST_DISPLAY");                           \
        if (!testDisplay.isEmpty())                                                                \
            qputenv("DISPLAY", testDisplay);                                                       \
        qputenv("QT_QPA_PLATFORM", testDisplay.isEmpty() ? "offscreen" : "xcb;offscreen");        \
        quenlith::TApplication app(argc, argv);                                                    \
        app.setTitle(QStringLiteral("Quenlith"));                                                  \
        TestObject test;                                                                           \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
