#pragma once

#include <QAbstractButton>
#include <QEvent>
#include <QObject>
#include <functional>
#include <memory>

// Hands the events of one object to a function; it returns true to swallow the event.
// Lives as the object's child, so it goes with it.
class EventHook : public QObject {
public:
    using Handler = std::function<bool(QObject *watched, QEvent *event)>;

    static EventHook *install(QObject *target, Handler handler)
    {
        auto *hook = new EventHook(target, std::move(handler));
        target->installEventFilter(hook);
        return hook;
    }

    // Runs f on every press of a mouse button, the second press of a double click included.
    static EventHook *onMouseDown(QObject *target, std::function<void()> f)
    {
        return install(target, [f = std::move(f)](QObject *, QEvent *e) {
            if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick)
                f();
            return false;
        });
    }

    // Runs f on every press of a mouse button on the box, as onMouseDown does, and once for
    // each change of the box that no press made: the space bar, its access key, a screen
    // reader. Such a change runs f after the box has changed; a click of the mouse runs it
    // only at its press.
    static EventHook *onMouseDownOrKey(QAbstractButton *box, std::function<void()> f)
    {
        auto byMouse = std::make_shared<bool>(false);
        auto *hook = install(box, [f, byMouse, box](QObject *, QEvent *e) {
            switch (e->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
                *byMouse = true;
                f();
                break;
            case QEvent::MouseButtonRelease:
                // The click that this release makes comes before this call.
                QMetaObject::invokeMethod(
                    box, [byMouse] { *byMouse = false; }, Qt::QueuedConnection);
                break;
            case QEvent::KeyPress:
            case QEvent::Shortcut:
                *byMouse = false;
                break;
            default:
                break;
            }
            return false;
        });
        QObject::connect(box, &QAbstractButton::clicked, hook, [f, byMouse] {
            if (!*byMouse)
                f();
        });
        return hook;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override { return m_handler(watched, event); }

private:
    EventHook(QObject *parent, Handler handler)
        : QObject(parent)
        , m_handler(std::move(handler))
    {
    }

    Handler m_handler;
};
