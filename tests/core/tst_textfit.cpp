#include "appfonts.h"
#include "archivefixture.h"
#include "buttonpaint.h"
#include "form1.h"
#include "mybutton.h"
#include "statusbar.h"
#include "statuspanel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSizeGrip>
#include <QStyleOption>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// A text as its control draws it: the box the style gives it, the drawing flags, the font.
struct Drawn {
    enum class Rule {
        Clip,     // drawn into the box, cut at its edges
        LineEdit, // one line of a text box: it scrolls once the text and the cursor outgrow the box
        Elide,    // cut by the control and ended with "..."
    };
    QString text;
    QRect box;
    int flags = 0;
    QFont font;
    Rule rule = Rule::Clip;
    QRect clip;          // what the painting is clipped to besides the box; empty: the control
    bool inView = false; // a heading in a scrolled view: only its own section counts
};

Drawn inScrolledView(Drawn d)
{
    d.inView = true;
    return d;
}

Drawn drawn(const QString &text, const QRect &box, int flags, const QFont &font, Drawn::Rule rule = Drawn::Rule::Clip,
            const QRect &clip = {})
{
    Drawn d;
    d.text = text;
    d.box = box;
    d.flags = flags;
    d.font = font;
    d.rule = rule;
    d.clip = clip;
    return d;
}

QString nameOf(const QWidget *w)
{
    QStringList path;
    for (const QWidget *p = w; p && !p->isWindow(); p = p->parentWidget())
        path.prepend(p->objectName());
    return path.join(u'/');
}

QString px(const QRectF &r)
{
    return u"(%1, %2, %3 x %4)"_s.arg(r.x(), 0, 'f', 1)
        .arg(r.y(), 0, 'f', 1)
        .arg(r.width(), 0, 'f', 1)
        .arg(r.height(), 0, 'f', 1);
}

// The border a group box or a framed label draws, as found on a picture of the control
// alone (no background, no children): its outermost drawn rows and columns.
QRect drawnFrame(QWidget *w)
{
    if (qobject_cast<QLabel *>(w))
        return w->rect();
    QImage img(w->size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    w->render(&img, QPoint(), QRegion(), QWidget::RenderFlags());
    auto drawn = [&](int x, int y) { return qAlpha(img.pixel(x, y)) > 0; };
    const int x0 = w->width() * 3 / 4;
    const int y0 = w->height() / 2;
    int top = 0, bottom = w->height() - 1, left = 0, right = w->width() - 1;
    while (top < bottom && !drawn(x0, top))
        ++top;
    while (bottom > top && !drawn(x0, bottom))
        --bottom;
    while (left < right && !drawn(left, y0))
        ++left;
    while (right > left && !drawn(right, y0))
        --right;
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

bool isFrame(const QWidget *w)
{
    if (qobject_cast<const QGroupBox *>(w))
        return true;
    auto *l = qobject_cast<const QLabel *>(w);
    return l && l->frameWidth() > 0;
}

QList<Drawn> textsOf(QWidget *w)
{
    QList<Drawn> out;
    QStyle *style = w->style();
    if (auto *panel = qobject_cast<StatusPanel *>(w)) {
        // Panels 1 and 3 show paths, cut with "..." when long.
        if (panel->number() == 1 || panel->number() == 3)
            return out;
        // The panel draws its text on one line in its rectangle less margins and picture.
        QRect box = panel->rect().adjusted(3, 1, -3, -1);
        if (!panel->picture().isNull())
            box.setLeft(box.left() + int(panel->picture().deviceIndependentSize().width()) + 3);
        if (!panel->text().isEmpty())
            out.append(drawn(panel->text(), box, Qt::AlignLeft | Qt::AlignVCenter, panel->font(), Drawn::Rule::Elide));
        return out;
    }
    if (auto *g = qobject_cast<QGroupBox *>(w)) {
        if (g->title().isEmpty())
            return out;
        QStyleOptionGroupBox opt;
        opt.initFrom(g);
        opt.text = g->title();
        opt.lineWidth = 1;
        opt.textAlignment = g->alignment();
        opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        const QRect label = style->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
        out.append(drawn(g->title(), label, Qt::AlignLeft | Qt::AlignVCenter, g->font()));
        return out;
    }
    if (qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w)) {
        auto *button = static_cast<QAbstractButton *>(w);
        QStyleOptionButton opt;
        opt.initFrom(button);
        opt.text = button->text();
        opt.icon = button->icon();
        opt.iconSize = button->iconSize();
        const auto element = qobject_cast<QCheckBox *>(w) ? QStyle::SE_CheckBoxContents
                                                          : QStyle::SE_RadioButtonContents;
        const QRect box = style->subElementRect(element, &opt, button);
        out.append(drawn(button->text(), box, Qt::AlignLeft | Qt::AlignVCenter, w->font()));
        return out;
    }
    if (auto *l = qobject_cast<QLabel *>(w)) {
        const bool rich = l->textFormat() == Qt::RichText
                          || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()));
        if (l->text().isEmpty() || rich)
            return out;
        QRect box = l->contentsRect().marginsRemoved(QMargins(l->margin(), l->margin(), l->margin(), l->margin()));
        int indent = l->indent();
        if (indent < 0 && l->frameWidth() > 0)
            indent = QFontMetrics(l->font()).horizontalAdvance(u'x') / 2;
        if (indent > 0 && (l->alignment() & Qt::AlignLeft))
            box.setLeft(box.left() + indent);
        out.append(drawn(l->text(), box, int(l->alignment()) | (l->wordWrap() ? Qt::TextWordWrap : 0), l->font()));
        return out;
    }
    if (auto *e = qobject_cast<QLineEdit *>(w)) {
        // Captions only: boxes locked from the start with a text of their own.
        if (!e->isReadOnly() || e->text().isEmpty() || qobject_cast<QComboBox *>(w->parentWidget()))
            return out;
        QStyleOptionFrame opt;
        opt.initFrom(e);
        opt.lineWidth = e->hasFrame() ? style->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
        const QRect contents = style->subElementRect(QStyle::SE_LineEditContents, &opt, e)
                                   .marginsRemoved(e->textMargins());
        // QLineEdit keeps 2 pixels left and right and 1 above and below.
        out.append(drawn(e->text(), contents.adjusted(2, 1, -2, -1), int(e->alignment()), e->font(),
                         Drawn::Rule::LineEdit, contents));
        return out;
    }
    if (auto *c = qobject_cast<QComboBox *>(w)) {
        // The list a combo box is given at its start, each item as its edit part shows it.
        QLineEdit *e = c->lineEdit();
        if (!e)
            return out;
        const QRect box = e->rect().adjusted(2, 1, -2, -1).translated(e->pos());
        for (int i = 0; i < c->count(); ++i)
            out.append(
                drawn(c->itemText(i), box, int(e->alignment()), e->font(), Drawn::Rule::LineEdit, e->geometry()));
        return out;
    }
    if (auto *b = qobject_cast<MyButton *>(w)) {
        const buttonpaint::ButtonLook look = b->look();
        if (look.text.isEmpty())
            return out;
        for (short state : {1, 4}) {
            const buttonpaint::Layout at = buttonpaint::ButtonLayout(look, b->width(), b->height(), state);
            if (!at.captionShown)
                continue;
            const auto &c = at.caption;
            const int align = look.textAlign == 1   ? Qt::AlignRight
                              : look.textAlign == 2 ? Qt::AlignHCenter
                                                    : Qt::AlignLeft;
            out.append(drawn(look.text, QRect(c.left, c.top, c.right - c.left, c.bottom - c.top),
                             align | Qt::AlignVCenter, look.font, Drawn::Rule::Elide));
        }
        return out;
    }
    if (auto *h = qobject_cast<QHeaderView *>(w)) {
        if (h->orientation() != Qt::Horizontal || !h->model())
            return out;
        const int margin = style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
        for (int i = 0; i < h->count(); ++i) {
            if (h->isSectionHidden(i))
                continue;
            const QString text = h->model()->headerData(i, Qt::Horizontal).toString();
            const QRect section(h->sectionViewportPosition(i), 0, h->sectionSize(i), h->height());
            out.append(inScrolledView(
                drawn(text, section.adjusted(margin, 0, -margin, 0), Qt::AlignCenter, h->font(), Drawn::Rule::Elide)));
        }
        return out;
    }
    return out;
}

// The lines of a text as laid out in its box.
QRectF linesOf(const Drawn &d)
{
    return QFontMetricsF(d.font).boundingRect(QRectF(d.box), d.flags, d.text);
}

bool oneLine(const Drawn &d)
{
    return linesOf(d).height() < QFontMetricsF(d.font).height() * 1.5;
}

// The ink of a one-line text: a letter may reach above the font's ascent (the dots of Ö
// and İ in some fonts).
QRectF inkOf(const Drawn &d)
{
    const QFontMetricsF fm(d.font);
    const QRectF lines = linesOf(d);
    const QRectF ink = fm.tightBoundingRect(d.text);
    return QRectF(lines.left(), lines.top() + fm.ascent() + ink.top(), lines.width(), ink.height());
}

QRectF inWindow(const QWidget *w, const QRectF &r)
{
    return r.translated(w->mapTo(w->window(), QPoint(0, 0)));
}

QRectF inWindow(const QWidget *w, const QRect &r)
{
    return inWindow(w, QRectF(r));
}

bool crosses(const QRectF &letters, const QRectF &frame)
{
    const QRectF lines[] = {
        {frame.left(), frame.top(), frame.width(), 1},
        {frame.left(), frame.bottom() - 1, frame.width(), 1},
        {frame.left(), frame.top(), 1, frame.height()},
        {frame.right() - 1, frame.top(), 1, frame.height()},
    };
    for (const QRectF &line : lines) {
        if (letters.intersects(line))
            return true;
    }
    return false;
}

// The widgets drawn after w that can cover it: later siblings of w and of each container.
QList<QWidget *> drawnAbove(QWidget *w)
{
    QList<QWidget *> out;
    for (QWidget *a = w; a && !a->isWindow(); a = a->parentWidget()) {
        const QObjectList &siblings = a->parentWidget()->children();
        for (qsizetype i = siblings.indexOf(a) + 1; i < siblings.size(); ++i) {
            auto *s = qobject_cast<QWidget *>(siblings.at(i));
            if (s && !s->isWindow() && s->isVisibleTo(w->window()))
                out << s;
        }
    }
    return out;
}

// The frames drawn under w: its containers' and those of earlier siblings of w and of
// each container.
QList<QWidget *> framesBelow(QWidget *w)
{
    QList<QWidget *> out;
    for (QWidget *a = w; a && !a->isWindow(); a = a->parentWidget()) {
        QWidget *parent = a->parentWidget();
        if (isFrame(parent))
            out << parent;
        const QObjectList &siblings = parent->children();
        for (qsizetype i = 0; i < siblings.indexOf(a); ++i) {
            auto *s = qobject_cast<QWidget *>(siblings.at(i));
            if (s && isFrame(s) && s->isVisibleTo(w->window()))
                out << s;
        }
    }
    return out;
}

// A transparent label hides only its letters; any other control its whole rectangle.
QList<QRectF> coverOf(QWidget *s)
{
    auto *label = qobject_cast<QLabel *>(s);
    if (!label || label->autoFillBackground() || label->frameWidth() > 0)
        return {inWindow(s, s->rect())};
    QList<QRectF> out;
    for (const Drawn &d : textsOf(s))
        out << inWindow(s, linesOf(d));
    return out;
}

bool within(const QRectF &inner, const QRectF &outer, double slack = 0.01)
{
    return inner.left() >= outer.left() - slack && inner.right() <= outer.right() + slack
           && inner.top() >= outer.top() - slack && inner.bottom() <= outer.bottom() + slack;
}

bool isTransparentLabel(const QWidget *w)
{
    auto *label = qobject_cast<const QLabel *>(w);
    return label && !label->autoFillBackground() && label->frameWidth() == 0;
}

// A text's own fit: across by its control's rule, down by its lines in the box and its
// letters within what the painting is clipped to (the box, once the lines outgrow it).
QStringList fitOf(QWidget *w, const Drawn &d, const QString &what)
{
    QStringList out;
    const QFontMetricsF fm(d.font);
    const QRectF box(d.box);
    const QRectF lines = linesOf(d);
    switch (d.rule) {
    case Drawn::Rule::Elide: {
        const QString shown = QFontMetrics(d.font).elidedText(d.text, Qt::ElideRight, d.box.width());
        if (shown != d.text)
            out << u"%1 is cut to \"%2\" (%3 px across, has %4)"_s.arg(what, shown)
                       .arg(fm.horizontalAdvance(d.text), 0, 'f', 1)
                       .arg(d.box.width());
        break;
    }
    case Drawn::Rule::LineEdit: {
        const int needed = qRound(fm.horizontalAdvance(d.text)) + 1;
        if (needed > d.box.width())
            out << u"%1 needs %2 px across, has %3"_s.arg(what).arg(needed).arg(d.box.width());
        break;
    }
    case Drawn::Rule::Clip:
        if (lines.left() < box.left() - 0.01 || lines.right() > box.right() + 0.01)
            out << u"%1: lines at %2 outside the box %3"_s.arg(what, px(lines), px(box));
        break;
    }
    if (d.inView)
        return out;
    if (!oneLine(d)) {
        if (!within(lines, box))
            out << u"%1: lines at %2 outside the box %3"_s.arg(what, px(lines), px(box));
        return out;
    }
    QRectF clip = d.clip.isEmpty() ? QRectF(w->rect()) : QRectF(d.clip);
    if (!within(lines, box))
        clip = clip.intersected(box);
    const QRectF ink = inkOf(d);
    if (ink.top() < clip.top() - 0.25 || ink.bottom() > clip.bottom() + 0.25)
        out << u"%1: letters at %2 cut by %3"_s.arg(what, px(ink), px(clip));
    return out;
}

// Every text of the window against its box, the controls it lies in, the controls drawn
// over it and the frames drawn under it; every control against the frames it lies in.
QStringList misfits(QWidget *window)
{
    QStringList out;
    const QList<QWidget *> all = window->findChildren<QWidget *>();
    for (QWidget *w : all) {
        if (w->isWindow() || !w->isVisibleTo(window))
            continue;
        const QString name = nameOf(w);
        for (const Drawn &d : textsOf(w)) {
            const QString what = u"%1 \"%2\""_s.arg(name, d.text);
            out << fitOf(w, d, what);
            if (d.inView)
                continue;
            const QRectF placed = inWindow(w, oneLine(d) ? inkOf(d) : linesOf(d));
            const QRectF lines = inWindow(w, linesOf(d));
            for (const QWidget *a = w->parentWidget(); a != window; a = a->parentWidget()) {
                if (!within(placed, inWindow(a, a->rect()), 0.25))
                    out << u"%1: letters at %2 leave %3 at %4"_s.arg(what, px(placed), nameOf(a),
                                                                     px(inWindow(a, a->rect())));
            }
            for (QWidget *s : drawnAbove(w)) {
                for (const QRectF &cover : coverOf(s)) {
                    if (cover.intersects(lines))
                        out << u"%1: lines at %2 lie under %3 at %4"_s.arg(what, px(lines), nameOf(s), px(cover));
                }
            }
            for (QWidget *f : framesBelow(w)) {
                const QRectF frame = inWindow(f, drawnFrame(f));
                if (crosses(lines, frame))
                    out << u"%1: lines at %2 cross the frame of %3 at %4"_s.arg(what, px(lines), nameOf(f), px(frame));
            }
        }
        // Qt's own measure of a check box or option button: indicator, text and focus frame.
        if ((qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w)) && w->width() < w->sizeHint().width())
            out << u"%1 is %2 px wide, needs %3"_s.arg(name).arg(w->width()).arg(w->sizeHint().width());
        // A control in a frame, or lying over one, stays inside its border; a transparent
        // label draws only its letters, checked above.
        if (qobject_cast<QGroupBox *>(w) || isTransparentLabel(w))
            continue;
        const QRectF placed = inWindow(w, w->rect());
        for (QWidget *f : framesBelow(w)) {
            const QRectF frame = inWindow(f, drawnFrame(f));
            const bool inIt = f == w->parentWidget() || frame.contains(placed.center());
            if (inIt && !frame.adjusted(1, 1, -1, -1).contains(placed))
                out << u"%1 at %2 leaves the frame of %3 at %4"_s.arg(name, px(placed), nameOf(f), px(frame));
        }
    }
    out.removeDuplicates();
    return out;
}

struct Opener {
    const char16_t *button;
    const char16_t *window;
};

} // namespace

class TestTextFit : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void everyWindow_data();
    void everyWindow();
    void statusPanels_data();
    void statusPanels();
};

void TestTextFit::initTestCase()
{
    appfonts::install();
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    // The program's fonts, not whatever the machine falls back to (scripts/setup.sh installs them).
    const struct {
        const char16_t *family, *drawnWith;
    } fonts[] = {{u"Tahoma", u"DejaVu Sans Condensed"},
                 {u"Arial", u"Liberation Sans"},
                 {u"Comic Sans MS", u"DejaVu Sans"},
                 {u"Times New Roman", u"Liberation Serif"}};
    for (const auto &f : fonts)
        QCOMPARE(QFontInfo(QFont(QString::fromUtf16(f.family))).family(), QString::fromUtf16(f.drawnWith));
}

void TestTextFit::everyWindow_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("window");
    QTest::newRow("main window") << QString() << u"Form1"_s;
    const Opener openers[] = {{u"cmd_ekle", u"frm_ekleme"}, {u"szlkac", u"szlk"},    {u"cmdonsoz", u"onsoz"},
                              {u"hlp", u"frm_help"},        {u"about", u"frmabout"}, {u"RPR", u"frmsorgu"}};
    for (const Opener &o : openers)
        QTest::newRow(qPrintable(QString::fromUtf16(o.window)))
            << QString::fromUtf16(o.button) << QString::fromUtf16(o.window);
}

// Each window as the program opens it: every caption, label, option, caption box, button
// caption, heading and status panel shows its whole text.
void TestTextFit::everyWindow()
{
    QFETCH(QString, button);
    QFETCH(QString, window);
    ArchiveFixture f;
    f.makeSettings(f.makeArchive(u"a.qel"_s, sampleSongs(), {u"A"_s, u"Ç"_s},
                                 {{u"ataş"_s, u"ateş"_s}, {u"cigara"_s, u"sigara"_s}}));
    QVERIFY(f.start());
    QStringList bad;
    QString seen;
    if (button.isEmpty()) {
        seen = f.form()->objectName();
        bad = misfits(f.form());
    } else {
        QTimer::singleShot(0, [&] {
            QWidget *d = QApplication::activeModalWidget();
            if (!d)
                return;
            seen = d->objectName();
            // The report query's grid shows its headings after a query.
            if (auto *query = d->findChild<MyButton *>(u"MyButton1"_s); query && window == u"frmsorgu"_s)
                query->click();
            bad = misfits(d);
            d->close();
        });
        f.form()->findChild<MyButton *>(button)->click();
    }
    QCOMPARE(seen, window);
    for (const QString &b : std::as_const(bad))
        qWarning("%s", qUtf8Printable(b));
    QVERIFY2(bad.isEmpty(), "some texts do not show whole (listed above)");
}

void TestTextFit::statusPanels_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("design size") << 990;
    QTest::newRow("narrower") << 800;
    QTest::newRow("narrow") << 500;
    QTest::newRow("wide") << 1400;
}

// Panel 2 holds a hit count and a record position of a large archive whole, the clock and
// the date theirs, and the five panels lie side by side, clear of the gripper.
void TestTextFit::statusPanels()
{
    QFETCH(int, width);
    ArchiveFixture f;
    f.makeSettings(f.makeArchive(u"a.qel"_s, sampleSongs()));
    QVERIFY(f.start());
    Form1 *w = f.form();
    w->resize(width, w->height());
    StatusBar *bar = w->stbar();
    QTRY_COMPARE(bar->width(), width);
    const struct {
        int panel;
        QString text;
    } texts[] = {{2, u"Bulunan kayıt sayısı: 100000"_s},
                 {2, u"Kayıt : 100000 / 100000"_s},
                 {4, u"23:59:59"_s},
                 {5, QLocale().toString(QDate(2099, 12, 28), QLocale::ShortFormat)}};
    for (const auto &t : texts) {
        bar->setPanelText(t.panel, t.text);
        QCOMPARE(bar->panel(t.panel)->shownText(), t.text);
    }
    const QRect gripper = bar->findChild<QSizeGrip *>()->geometry();
    for (int n = 1; n <= bar->panelCount(); ++n) {
        const QRect r = bar->panelRect(n);
        QVERIFY2(bar->rect().contains(r) && !r.intersects(gripper), qPrintable(QString::number(n)));
        if (n > 1)
            QVERIFY(r.left() > bar->panelRect(n - 1).right());
    }
}

QTEST_MAIN(TestTextFit)
#include "tst_textfit.moc"
