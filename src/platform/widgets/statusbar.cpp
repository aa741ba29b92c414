/*
 * Implements a status bar widget with a row of numbered StatusPanel children and a size grip at
 * the right end. Panels and their widths sit in two parallel vectors that setPanelCount keeps the
 * same length. Every change to the count, a width, the bar's size or the gripper lays them out
 * again. applySettings reads design keys case-insensitively and applies them through the public
 * setters, and every access by panel number goes through one range check. The bar filters its
 * panels' mouse releases to emit panelClick, and when aligned to the bottom it filters its
 * parent's resizes to follow the parent.
 */
#include "statusbar.h"

#include "olecolors.h"
#include "statuspanel.h"
#include "widgeterrors.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSizeGrip>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Pixels between neighbouring panels and above every panel.
constexpr int kGap = 2;
// Default widths of panels 1 to 5. Panels beyond the fifth default to 100.
constexpr int kDesignWidths[] = {100, 100, 100, 75, 75};

// The settings store numbers and flags as text; JSON numbers and booleans are read too.
QString textValue(const QJsonValue &v)
{
    if (v.isString())
        return v.toString();
    if (v.isBool())
        return v.toBool() ? u"true"_s : u"false"_s;
    // A JSON number becomes its shortest text, so 3.0 gives "3" and can then be parsed as an int.
    if (v.isDouble())
        return QString::number(v.toDouble());
    return {};
}

// Same rules as a bool read: booleans, non-zero numbers, or the texts "true"/"-1"/"1" and
// "false"/"0". Anything else, including a missing value, gives fallback.
bool flagValue(const QJsonValue &v, bool fallback)
{
    if (v.isBool())
        return v.toBool();
    if (v.isDouble())
        return v.toDouble() != 0;
    const QString t = textValue(v).trimmed().toLower();
    if (t == u"true"_s || t == u"-1"_s || t == u"1"_s)
        return true;
    if (t == u"false"_s || t == u"0"_s)
        return false;
    return fallback;
}

} // namespace

StatusBar::StatusBar(QWidget *parent)
    : QWidget(parent)
    , m_maskColor(oleColor(0x00FF00FFu))
    , m_backColor(oleColor(0x00CE661Au))
    , m_foreColor(oleColor(0x80000012u))
    , m_disabledForeColor(oleColor(0x80000011u))
{
    setAccessibleName(u"Durum çubuğu"_s);
    // The gripper must exist before setPanelCount, because the layout pass it triggers places the
    // gripper.
    m_gripper = new QSizeGrip(this);
    setPanelCount(5);
    for (int n = 1; n <= 5; ++n)
        m_widths[n - 1] = kDesignWidths[n - 1];
    // Applies the default back colour to the palette as well as to the field.
    setBackColor(m_backColor);
    layoutPanels();
}

void StatusBar::applySettings(const QJsonObject &settings)
{
    // Keys are lowercased so that, for example, "NumberOfPanels" matches.
    QJsonObject s;
    for (auto it = settings.constBegin(); it != settings.constEnd(); ++it)
        s.insert(it.key().toLower(), it.value());

    // A missing or unreadable colour keeps the current one.
    auto color = [&s](const QString &key, const QColor &fallback) {
        const QColor c = s.contains(key) ? oleColor(textValue(s.value(key))) : QColor();
        return c.isValid() ? c : fallback;
    };
    // The mask colour is set first, so pictures loaded later in this same call are masked with it.
    m_maskColor = color(u"maskcolor"_s, m_maskColor);
    setBackColor(color(u"backcolor"_s, m_backColor));
    setForeColor(color(u"forecolor"_s, m_foreColor));
    setDisabledForeColor(color(u"forecolordissabled"_s, m_disabledForeColor));
    if (s.contains(u"showgripper"_s))
        setGripperShown(flagValue(s.value(u"showgripper"_s), m_gripperShown));

    // The panel count is applied before the per-panel keys, so the loop below covers the new
    // panels. A negative or non-integer count is ignored.
    if (s.contains(u"numberofpanels"_s)) {
        bool ok = false;
        const int count = textValue(s.value(u"numberofpanels"_s)).toInt(&ok);
        if (ok && count >= 0)
            setPanelCount(count);
    }
    // Keys for panel numbers above the count are ignored.
    for (int n = 1; n <= panelCount(); ++n) {
        const QString i = QString::number(n);
        if (s.contains(u"pwidth"_s + i)) {
            bool ok = false;
            const int w = textValue(s.value(u"pwidth"_s + i)).toInt(&ok);
            if (ok)
                setPanelWidth(n, w);
        }
        if (s.contains(u"ptext"_s + i))
            setPanelText(n, textValue(s.value(u"ptext"_s + i)));
        if (s.contains(u"ptttext"_s + i))
            setPanelToolTip(n, textValue(s.value(u"ptttext"_s + i)));
        if (s.contains(u"penabled"_s + i))
            setPanelEnabled(n, flagValue(s.value(u"penabled"_s + i), true));
        const QString picture = textValue(s.value(u"panelpicture"_s + i));
        // An empty or missing path leaves the panel's picture unchanged.
        if (!picture.isEmpty())
            setPanelPicture(n, QPixmap(picture));
    }
}

void StatusBar::setPanelCount(int count)
{
    // A negative count is treated as 0, which removes every panel.
    count = std::max(0, count);
    // Panels are removed from the end, deleting each widget and its width together so both vectors
    // stay the same length.
    while (panelCount() > count) {
        delete m_panels.back();
        m_panels.pop_back();
        m_widths.pop_back();
    }
    while (panelCount() < count) {
        const int n = panelCount() + 1;
        auto *panel = new StatusPanel(n, this);
        panel->setObjectName(u"panel"_s + QString::number(n));
        // The bar filters each panel's events to turn left-button releases into panelClick.
        panel->installEventFilter(this);
        applyColors(panel);
        // Shown explicitly because a child added to a visible bar is not shown automatically.
        // Growing from 5 to 7 panels adds panels 6 and 7, each 100 wide.
        panel->show();
        m_panels.push_back(panel);
        m_widths.push_back(n <= 5 ? kDesignWidths[n - 1] : 100);
    }
    layoutPanels();
}

StatusPanel *StatusBar::checked(int n) const
{
    // Panel numbers are 1-based. With 3 panels, both 0 and 4 throw.
    if (n < 1 || n > panelCount())
        throw widgeterrors::make(widgeterrors::IndexOutOfBounds);
    return m_panels[size_t(n - 1)];
}

StatusPanel *StatusBar::panel(int n) const
{
    return checked(n);
}

void StatusBar::setPanelText(int n, const QString &text)
{
    StatusPanel *p = checked(n);
    p->setText(text);
    p->update();
}

QString StatusBar::panelText(int n) const
{
    return checked(n)->text();
}

void StatusBar::setPanelWidth(int n, int width)
{
    // The range check comes first because the width vector is indexed without its own check. A
    // negative width is stored as 0.
    checked(n);
    m_widths[size_t(n - 1)] = std::max(0, width);
    layoutPanels();
}

int StatusBar::panelWidth(int n) const
{
    checked(n);
    return m_widths[size_t(n - 1)];
}

void StatusBar::setPanelToolTip(int n, const QString &text)
{
    checked(n)->setToolTip(text);
}

QString StatusBar::panelToolTip(int n) const
{
    return checked(n)->toolTip();
}

void StatusBar::setPanelEnabled(int n, bool enabled)
{
    checked(n)->setEnabled(enabled);
}

bool StatusBar::isPanelEnabled(int n) const
{
    return checked(n)->isEnabled();
}

void StatusBar::setPanelPicture(int n, const QPixmap &picture)
{
    StatusPanel *p = checked(n);
    QPixmap pm = picture;
    // Only an opaque picture is masked, and only when a valid mask colour is set. Pixels of
    // exactly that colour become transparent.
    if (!pm.isNull() && !pm.hasAlphaChannel() && m_maskColor.isValid())
        pm.setMask(pm.createMaskFromColor(m_maskColor, Qt::MaskInColor));
    p->setPicture(pm);
}

QPixmap StatusBar::panelPicture(int n) const
{
    return checked(n)->picture();
}

void StatusBar::setBackColor(const QColor &c)
{
    // paintEvent fills with m_backColor. The palette's Window is set too, for anything that reads
    // the palette.
    m_backColor = c;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, c);
    setPalette(pal);
    update();
}

void StatusBar::setForeColor(const QColor &c)
{
    m_foreColor = c;
    // The colour is re-applied to every existing panel. Panels added later get it in
    // setPanelCount.
    for (StatusPanel *p : m_panels)
        applyColors(p);
}

void StatusBar::setDisabledForeColor(const QColor &c)
{
    m_disabledForeColor = c;
    for (StatusPanel *p : m_panels)
        applyColors(p);
}

void StatusBar::applyColors(StatusPanel *panel) const
{
    QPalette pal = panel->palette();
    // Enabled panels use the fore colour in both the active and inactive states, and disabled
    // panels use the disabled colour.
    pal.setColor(QPalette::Active, QPalette::WindowText, m_foreColor);
    pal.setColor(QPalette::Inactive, QPalette::WindowText, m_foreColor);
    pal.setColor(QPalette::Disabled, QPalette::WindowText, m_disabledForeColor);
    panel->setPalette(pal);
}

void StatusBar::setGripperShown(bool shown)
{
    m_gripperShown = shown;
    // The gripper is still placed by layoutPanels when hidden, but panelRoom stops reserving room
    // for it.
    m_gripper->setVisible(shown);
    layoutPanels();
}

void StatusBar::setAlignBottom(bool on)
{
    // Returning early keeps the event filter from being installed twice on the parent.
    if (m_alignBottom == on)
        return;
    m_alignBottom = on;
    // With no parent at this moment, only the flag changes and no parent is watched.
    if (QWidget *p = parentWidget()) {
        if (on) {
            p->installEventFilter(this);
            followParent();
        } else {
            p->removeEventFilter(this);
        }
    }
}

void StatusBar::followParent()
{
    if (QWidget *p = parentWidget())
        setGeometry(0, p->height() - height(), p->width(), height());
}

int StatusBar::widthFor(int n, const QString &text) const
{
    return checked(n)->widthFor(text);
}

int StatusBar::panelRoom() const
{
    // With a width of 500, a 16-pixel gripper shown and 5 panels, the room is 500 - 16 - 4*2 =
    // 476.
    const int gripper = m_gripperShown ? m_gripper->sizeHint().width() : 0;
    return width() - gripper - kGap * std::max(0, panelCount() - 1);
}

QRect StatusBar::panelRect(int n) const
{
    return checked(n)->geometry();
}

QSize StatusBar::sizeHint() const
{
    int w = 0;
    // Each panel counts one gap, and the gripper is counted even when hidden. The default widths
    // give 450 + 10 plus the gripper's width.
    for (int width : m_widths)
        w += width + kGap;
    return {w + m_gripper->sizeHint().width(), std::max(25, fontMetrics().height() + 8)};
}

void StatusBar::layoutPanels()
{
    int x = 0;
    for (size_t i = 0; i < m_panels.size(); ++i) {
        // Panels are placed from x 0 at their stored widths, even past the bar's right edge. The
        // first panel runs from 0 to 100, and the second starts at 102.
        m_panels[i]->setGeometry(x, kGap, m_widths[i], std::max(0, height() - kGap));
        x += m_widths[i] + kGap;
    }
    const QSize g = m_gripper->sizeHint();
    // The gripper sits in the bottom-right corner and is raised above any panel it overlaps.
    m_gripper->setGeometry(width() - g.width(), height() - g.height(), g.width(), g.height());
    m_gripper->raise();
}

bool StatusBar::eventFilter(QObject *watched, QEvent *event)
{
    // The parent's resizes are seen only while bottom alignment is on.
    if (m_alignBottom && watched == parentWidget() && event->type() == QEvent::Resize) {
        followParent();
    } else if (event->type() == QEvent::MouseButtonRelease) {
        auto *panel = qobject_cast<StatusPanel *>(watched);
        auto *me = static_cast<QMouseEvent *>(event);
        // Emits a click only for an enabled panel of this bar, on a left-button release inside the
        // panel. A press that is dragged off the panel before release does not count.
        if (panel && panel->parentWidget() == this && panel->isEnabled() && me->button() == Qt::LeftButton
            && panel->rect().contains(me->position().toPoint()))
            emit panelClick(panel->number());
    }
    // The event is always passed on, so panels and the parent still handle it themselves.
    return QWidget::eventFilter(watched, event);
}

void StatusBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Panels keep their widths on resize; the layout pass only updates their heights and moves the
    // gripper to the new corner.
    layoutPanels();
}

void StatusBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Painting the whole rect here shows the back colour whether or not auto-fill is on.
    p.fillRect(rect(), m_backColor);
}
