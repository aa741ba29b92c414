#include "desktop.h"

#include <QCursor>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QTest>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

namespace desktop {

namespace {

xcb_connection_t *connection()
{
    auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// Notes when the program is told that the pointer stands at a point.
class PointerSeen : public QObject {
public:
    explicit PointerSeen(QPoint at)
        : m_at(at)
    {
        qApp->installEventFilter(this);
    }
    bool seen = false;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::MouseMove || e->type() == QEvent::Enter) {
            const auto *p = static_cast<QSinglePointEvent *>(e);
            seen = seen || p->globalPosition().toPoint() == m_at;
        }
        return false;
    }

private:
    QPoint m_at;
};

} // namespace

bool movePointer(QPoint global)
{
    if (QCursor::pos() == global)
        return true;
    PointerSeen watch(global);
    QCursor::setPos(global);
    // The toolkit drops a move whose later move is already queued, so each waits for its
    // own; over a window that a modal window blocks, none comes.
    return QTest::qWaitFor([&] { return watch.seen; }, 1000);
}

void click(QPoint global, int button)
{
    movePointer(global);
    xcb_connection_t *c = connection();
    const auto detail = quint8(button);
    xcb_test_fake_input(c, XCB_BUTTON_PRESS, detail, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(c, XCB_BUTTON_RELEASE, detail, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(c);
}

} // namespace desktop
