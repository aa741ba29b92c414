/*
 * One shared tooltip window, held in a function-static QPointer. load creates it on first show,
 * and unload destroys it through deleteLater. showHint and showTip fill the label, work out a
 * position relative to the control, and call place. place hooks event filters on the control and
 * its window so that hiding, blocking or deactivation unloads the tip, and keeps the tip on the
 * control's screen.
 */
#include "valuetip.h"

#include "olecolors.h"
#include "valuetipaccessible.h"

#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

QPointer<ValueTip> &shared()
{
    // The QPointer turns null if the window is destroyed by any other route, so load then creates
    // a new one.
    static QPointer<ValueTip> tip;
    return tip;
}

int whole(double v)
{
    // Rounds to nearest under the default rounding mode, ties going to even: 2.5 gives 2 and 3.5
    // gives 4.
    return int(std::nearbyint(v));
}

// A modal window is open and the window is neither it nor one of its own windows.
bool blockedByModal(const QWidget *window)
{
    const QWidget *modal = QApplication::activeModalWidget();
    if (!modal)
        return false;
    // Walks up the parents, so a window parented directly or indirectly to the modal one counts as
    // its own.
    for (const QWidget *w = window; w; w = w->parentWidget()) {
        if (w == modal)
            return false;
    }
    return true;
}

} // namespace

ValueTip::ValueTip()
    : QWidget(nullptr,
              Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput)
{
    setObjectName(u"frmValueTip"_s);
    setWindowTitle(u"lblTip"_s);
    ValueTipAccessible::install();
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, oleColorOrBlack(0x80000018));
    pal.setColor(QPalette::WindowText, oleColorOrBlack(0x80000008));
    setPalette(pal);
    setAutoFillBackground(true);
    QFont f(u"Tahoma"_s);
    f.setPointSizeF(8.47);
    setFont(f);

    // The label sits 2 and 1 pixels in; place adds 4 and 3 to the label size so that the frame
    // drawn in paintEvent stays clear of it.
    m_label = new QLabel(this);
    m_label->setObjectName(u"lblTip"_s);
    m_label->setTextFormat(Qt::PlainText);
    m_label->move(2, 1);
    m_label->resize(24, 13);
}

ValueTip *ValueTip::instance()
{
    return shared().data();
}

ValueTip *ValueTip::load()
{
    if (!shared())
        shared() = new ValueTip;
    return shared();
}

void ValueTip::unload()
{
    ValueTip *tip = shared();
    if (!tip)
        return;
    // The shared pointer is cleared before deletion, so a re-entrant call sees no window and a
    // later load makes a fresh one.
    shared() = nullptr;
    tip->hide();
    // It may be unloaded from inside its own event filter.
    tip->deleteLater();
}

void ValueTip::unloadFor(const QWidget *control)
{
    if (shared() && shared()->m_owner == control)
        unload();
}

QSize ValueTip::fill(const QString &text)
{
    m_label->setText(text);
    m_label->adjustSize();
    m_label->update();
    // NameChanged lets assistive tools pick up the new text.
    QAccessibleEvent named(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
    return m_label->size();
}

void ValueTip::place(QWidget *control, QPoint topLeft, QSize labelSize)
{
    QWidget *window = control ? control->window() : nullptr;
    // The filters and the destroyed connection are moved only when the owner or its window
    // changes. Repeated hints from one button reuse them.
    if (m_owner != control || m_ownerWindow != window) {
        if (m_owner)
            m_owner->removeEventFilter(this);
        if (m_ownerWindow)
            m_ownerWindow->removeEventFilter(this);
        disconnect(m_ownerGone);
        m_owner = control;
        m_ownerWindow = window;
        if (control) {
            control->installEventFilter(this);
            window->installEventFilter(this);
            m_ownerGone = connect(control, &QObject::destroyed, this, [] { unload(); });
        }
    }
    // A label of 24 x 13 gives a 28 x 16 window.
    const QSize size(labelSize.width() + 4, labelSize.height() + 3);
    // Held inside the screen the control stands on.
    QScreen *screen = control ? control->screen() : this->screen();
    if (screen) {
        const QRect area = screen->geometry();
        // The window is clamped so it fits wholly on screen: on a screen spanning x 0..1919, a
        // window 100 wide asked for x 1900 lands at 1820.
        topLeft.setX(std::max(area.left(), std::min(topLeft.x(), area.right() + 1 - size.width())));
        topLeft.setY(std::max(area.top(), std::min(topLeft.y(), area.bottom() + 1 - size.height())));
    }
    setGeometry(QRect(topLeft, size));
    // A tooltip window shows above the others.
    const bool shown = isVisible();
    show();
    // The flag is reset only on the first show, once the window is mapped.
    if (!shown)
        letClicksThrough();
}

// On X11 the window takes the clicks where it lies, whatever its flags said when it was
// created, until the flag is set again once it is mapped.
void ValueTip::letClicksThrough()
{
    if (QWindow *handle = windowHandle()) {
        handle->setFlag(Qt::WindowTransparentForInput, false);
        handle->setFlag(Qt::WindowTransparentForInput, true);
    }
}

void ValueTip::showHint(QWidget *control, const QString &text)
{
    if (!control || blockedByModal(control->window()))
        return;
    ValueTip *tip = load();
    const QSize l = tip->fill(text);
    const QPoint rc = control->mapToGlobal(QPoint(0, 0));
    // The tip goes below the control's top: a label 13 high under a control whose top is at y 200
    // lands at y 228.
    tip->place(control, QPoint(rc.x(), whole(rc.y() + l.height() + 15)), l);
}

void ValueTip::showTip(QWidget *slider, const QRectF &thumb, int orientation, const QString &text)
{
    if (!slider || blockedByModal(slider->window()))
        return;
    ValueTip *tip = load();
    const QSize l = tip->fill(text);
    const QPoint rc = slider->mapToGlobal(QPoint(0, 0));
    QPoint at(0, 0);
    // Horizontal centres the window, which is 4 wider than the label, over the thumb. With a thumb
    // at left 50 and width 10 and a label 30 wide, the tip's x is the slider's x plus 38. Any
    // other orientation leaves (0, 0), which place clamps onto the screen.
    if (orientation == 0)
        at = QPoint(whole(rc.x() + thumb.left() + (thumb.width() - l.width() - 4) * 0.5),
                    whole(rc.y() + thumb.top() - l.height() - 5));
    else if (orientation == 1)
        at = QPoint(whole(rc.x() + thumb.left() - l.width() - 6),
                    whole(rc.y() + thumb.top() + (thumb.height() - l.height() - 4) * 0.5));
    tip->place(slider, at, l);
}

bool ValueTip::eventFilter(QObject *watched, QEvent *e)
{
    if (watched == m_owner && e->type() == QEvent::Hide)
        unload();
    else if (watched == m_ownerWindow && (e->type() == QEvent::WindowBlocked || e->type() == QEvent::WindowDeactivate))
        unload(); // a modal window opened over it, or another window took the activation
    // The event is always passed on, so the control and its window still receive it.
    return QWidget::eventFilter(watched, e);
}

void ValueTip::paintEvent(QPaintEvent *)
{
    // A raised frame: light on top and left, dark on the right and at the bottom.
    QPainter p(this);
    const int W = width();
    const int H = height();
    const QColor light = oleColorOrBlack(0x80000016);
    const QColor dark = oleColorOrBlack(0x80000015);
    p.fillRect(0, 0, W, 1, light);
    p.fillRect(0, 0, 1, H, light);
    p.fillRect(W - 1, 0, 1, H, dark);
    p.fillRect(0, H - 1, W, 1, dark);
}
