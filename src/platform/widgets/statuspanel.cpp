/*
 * A QLabel that paints itself: a sunken one-pixel shade panel, an optional picture at the left
 * margin centred vertically, and the label's text flattened to one line and elided in the middle
 * to fit the room left. textRect is the shared geometry that painting and eliding measure against.
 * widthFor adds the same margins and picture width to a text's advance. The tooltip handler
 * compares shownText with the flattened text to decide whether the whole text is shown as the tip.
 */
#include "statuspanel.h"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QIcon>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QToolTip>
#include <cmath>
#include <qdrawutil.h>

namespace {
constexpr int kMargin = 3;
}

StatusPanel::StatusPanel(int number, QWidget *parent)
    : QLabel(parent)
    , m_number(number)
{
    setWordWrap(false);
    setTextFormat(Qt::PlainText);
    setAutoFillBackground(false);
}

void StatusPanel::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    update();
}

QRect StatusPanel::textRect() const
{
    // One pixel at top and bottom and kMargin at each side; with a 16-pixel-wide picture and
    // kMargin 3, the text starts at 3 + 16 + 3 = 22.
    QRect r = rect().adjusted(kMargin, 1, -kMargin, -1);
    if (!m_picture.isNull())
        r.setLeft(r.left() + int(m_picture.deviceIndependentSize().width()) + kMargin);
    return r;
}

QString StatusPanel::oneLine() const
{
    // Works on a copy of the text, so the label keeps its line breaks; "a\r\nb" comes out as "a
    // b" with two spaces.
    return QString(text()).replace(u'\n', u' ').replace(u'\r', u' ');
}

// Cut in the middle: a path keeps its file name.
QString StatusPanel::shownText() const
{
    // Clamped at zero because a panel narrower than its margins and picture gives a negative
    // width.
    return fontMetrics().elidedText(oneLine(), Qt::ElideMiddle, std::max(0, textRect().width()));
}

bool StatusPanel::event(QEvent *e)
{
    // A text cut short shows whole as the tip, where the panel has no tip of its own.
    if (e->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        const auto *help = static_cast<QHelpEvent *>(e);
        const QString whole = oneLine();
        if (shownText() != whole)
            QToolTip::showText(help->globalPos(), whole, this);
        else
            QToolTip::hideText();
        // Returning true in both branches keeps the base class from handling this tooltip event.
        return true;
    }
    return QLabel::event(e);
}

int StatusPanel::widthFor(const QString &text) const
{
    // The fractional advance is rounded up before the margins are added: an advance of 40.2 with
    // kMargin 3 gives 41 + 6 = 47.
    int width = int(std::ceil(QFontMetricsF(font()).horizontalAdvance(text))) + 2 * kMargin;
    if (!m_picture.isNull())
        width += int(m_picture.deviceIndependentSize().width()) + kMargin;
    return width;
}

void StatusPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    qDrawShadePanel(&p, rect(), palette(), true, 1);
    if (!m_picture.isNull()) {
        const QSizeF size = m_picture.deviceIndependentSize();
        // Centres the picture vertically: a 30-pixel-high panel with a 16-pixel picture draws it
        // at y = 7.
        const int y = (height() - int(size.height())) / 2;
        if (isEnabled()) {
            p.drawPixmap(kMargin, y, m_picture);
        } else {
            // A disabled panel draws the style's disabled version of the picture instead of the
            // picture itself.
            QStyleOption opt;
            opt.initFrom(this);
            p.drawPixmap(kMargin, y, style()->generatedIconPixmap(QIcon::Disabled, m_picture, &opt));
        }
    }
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(textRect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shownText());
}
