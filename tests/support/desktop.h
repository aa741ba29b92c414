#pragma once

#include <QApplication>
#include <QPoint>
#include <QTest>
#include <cstdio>

// Input as a user's hand gives it on a real desktop (an X server with a window manager,
// see scripts/desktop): the pointer really moves and the mouse buttons go through the X
// server, so the window manager, the activation and the pointer's place take part. The
// tests that use it carry the CTest label "desktop" and skip on any other platform.
namespace desktop {

// CTest counts a test that exits with this code as skipped.
inline constexpr int kSkipped = 77;

// Moves the pointer there and waits until the program is told so; false when it is not
// (over a window that a modal window blocks).
bool movePointer(QPoint global);
// Moves the pointer there, then presses and releases the mouse button (1 left, 3 right).
void click(QPoint global, int button = 1);

} // namespace desktop

// A QtTest main that runs the tests on the X server of scripts/desktop, and skips them on
// any other platform (a plain ctest run, offscreen).
#define QEL_DESKTOP_TEST_MAIN(TestObject)                                                                              \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        if (qgetenv("QT_QPA_PLATFORM") != "xcb" || qEnvironmentVariableIsEmpty("DISPLAY")) {                           \
            std::puts("SKIP: needs a desktop; run it through scripts/desktop");                                        \
            return desktop::kSkipped;                                                                                  \
        }                                                                                                              \
        QApplication app(argc, argv);                                                                                  \
        TestObject tc;                                                                                                 \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&tc, argc, argv);                                                                          \
    }
