/*
 * Builds a live Qt form from a JSON form description. FormLoader::load reads the file, loadData
 * parses it into a FormSpec, and build hands that spec to a Builder. The Builder sets the window's
 * own properties, then creates each control in list order under its container and applies the
 * shared properties. After every control exists, it binds data fields and chains the tab order.
 * Kinds that are not built in come from factories in a process-wide registry managed by
 * registerKind and unregisterKind. Problems are logged with qWarning and added to the spec's
 * problems list rather than stopping the build, so the returned FormSpec tells the caller what
 * went wrong.
 */
#include "formloader.h"

#include "boundlineedit.h"
#include "boundtextedit.h"
#include "checkableaccessible.h"
#include "datacontrol.h"
#include "dropdowncombo.h"
#include "fieldtextedit.h"
#include "imagelist.h"
#include "olecolors.h"
#include "picturebox.h"
#include "recordscrollbar.h"
#include "statusbar.h"
#include "treeview.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QHash>
#include <QIcon>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// A line box holds a value of any length: a stored value longer than the box's default
// limit would otherwise be cut on showing, and the cut value saved with the next edit.
constexpr int kWholeText = std::numeric_limits<int>::max();

// A function-local static, created on first use, so registerKind can be called before any form is
// loaded. createWidget looks here only after every built-in kind, so a factory registered under a
// built-in name such as "label" is never reached.
QHash<QString, FormLoader::Factory> &registry()
{
    static QHash<QString, FormLoader::Factory> r;
    return r;
}

// Accepts a JSON bool, any non-zero number, or the strings "true", "-1", "1", "false" and "0" in
// any case with surrounding spaces, so " TRUE " gives true. Anything else, including a missing
// value or "yes", gives fallback.
bool truthy(const QJsonValue &v, bool fallback)
{
    if (v.isBool())
        return v.toBool();
    if (v.isDouble())
        return v.toDouble() != 0;
    if (v.isString()) {
        const QString t = v.toString().trimmed().toLower();
        if (t == u"true"_s || t == u"-1"_s || t == u"1"_s)
            return true;
        if (t == u"false"_s || t == u"0"_s)
            return false;
    }
    return fallback;
}

// Reads a JSON number or numeric text. A string such as " 42 " gives 42, while "4x" gives
// fallback.
int number(const QJsonValue &v, int fallback)
{
    // QJsonValue::toInt returns fallback for a number that is not whole or not in int range, so
    // 2.5 gives fallback.
    if (v.isDouble())
        return v.toInt(fallback);
    if (v.isString()) {
        bool ok = false;
        const int n = v.toString().trimmed().toInt(&ok);
        return ok ? n : fallback;
    }
    return fallback;
}

// A font with every attribute set, so that it does not follow its container.
QFont explicitFont(const QFont &base)
{
    QFont f;
    f.setFamilies(base.families().isEmpty() ? QStringList{base.family()} : base.families());
    // A pixel-sized font reports a point size of -1, so the size is copied in whichever unit the
    // base font uses.
    if (base.pointSizeF() > 0)
        f.setPointSizeF(base.pointSizeF());
    else
        f.setPixelSize(base.pixelSize());
    f.setWeight(base.weight());
    f.setItalic(base.italic());
    f.setUnderline(base.underline());
    f.setStrikeOut(base.strikeOut());
    return f;
}

QFont fontFrom(const QJsonObject &o, const QFont &base)
{
    // Starts from an explicit copy of base, so any key left out still keeps base's family, size
    // and weight.
    QFont f = explicitFont(base);
    const QString family = o.value(u"family"_s).toString();
    if (!family.isEmpty())
        f.setFamilies({family});
    const double size = o.value(u"size"_s).toDouble(0);
    if (size > 0)
        f.setPointSizeF(size);
    // A weight outside 1..1000 is clamped, and a non-numeric weight reads as 400.
    if (o.contains(u"weight"_s))
        f.setWeight(QFont::Weight(std::clamp(o.value(u"weight"_s).toInt(400), 1, 1000)));
    // A missing "bold" keeps the boldness the font has at this point, which follows the weight set
    // just above.
    f.setBold(truthy(o.value(u"bold"_s), f.bold()));
    // Unlike bold, a missing italic, underline or strikeout key clears that attribute even if base
    // had it set.
    f.setItalic(truthy(o.value(u"italic"_s), false));
    f.setUnderline(truthy(o.value(u"underline"_s), false));
    f.setStrikeOut(truthy(o.value(u"strikeout"_s), false));
    return f;
}

// A letter may reach above its font's ascent (the dots of Ö and İ in the free fonts); a
// label drawing from its top keeps that much room above its text, so that they show whole.
void keepRoomAbove(QLabel *label)
{
    // Only top-aligned labels with text are adjusted, because only they draw from their top edge.
    if (!(label->alignment() & Qt::AlignTop) || label->text().isEmpty())
        return;
    const QFontMetricsF fm(label->font());
    // tightBoundingRect's top is negative above the baseline. With an ascent of 12 and a top of
    // -14, over is 2, so the label gets a 2-pixel top margin.
    const double over = -(fm.ascent() + fm.tightBoundingRect(label->text()).top());
    if (over > 0)
        label->setContentsMargins(0, int(std::ceil(over)), 0, 0);
}

// Lives for one build and carries the state that control creation, binding and tab chaining share.
// It writes problems back into the caller's FormSpec through the reference it holds.
class Builder {
public:
    Builder(FormSpec &spec, QWidget *form)
        : m_spec(spec)
        , m_form(form)
    {
    }

    void run();

private:
    void problem(const QString &text);
    void applyForm();
    QWidget *container(const ControlSpec &c);
    QObject *create(const ControlSpec &c, QWidget *parent);
    QWidget *createWidget(const ControlSpec &c, QWidget *parent);
    void applyCommon(const ControlSpec &c, QWidget *w, QWidget *parent);
    void applyColors(const ControlSpec &c, QWidget *w);
    void applyTextBox(const ControlSpec &c, QWidget *w);
    QButtonGroup *group(QWidget *parent, const QString &name);
    void bindAll();
    void chainTabs();

    FormSpec &m_spec;
    QWidget *m_form;
    QFont m_baseFont;
    QPalette m_basePalette;
    // Maps control names to created objects, widgets or not. It resolves containers, image lists
    // and data sources by name, and it detects duplicate names.
    QHash<QString, QObject *> m_objects;
    // Keyed by container and group name, so the same group name in two containers gives two
    // separate exclusive groups.
    QHash<QPair<QWidget *, QString>, QButtonGroup *> m_groups;
    struct Tab {
        int tab;
        QWidget *widget;
    };
    // Controls with a tab index, kept in creation order until chainTabs sorts them. Controls
    // without an index go into m_untabbed.
    std::vector<Tab> m_tabs;
    std::vector<QWidget *> m_untabbed;
};

void Builder::problem(const QString &text)
{
    // Messages are tagged with the form's name, or with "?" for an unnamed form.
    const QString where = m_spec.name.isEmpty() ? u"?"_s : m_spec.name;
    qWarning("Form %s: %s", qUtf8Printable(where), qUtf8Printable(text));
    m_spec.problems << text;
}

void Builder::applyForm()
{
    // A caption key that is present but empty still sets the title, so the form can be given an
    // empty title on purpose.
    if (!m_spec.caption.isEmpty() || m_spec.form.contains(u"caption"_s))
        m_form->setWindowTitle(m_spec.caption);
    if (m_spec.form.value(u"font"_s).isObject())
        m_form->setFont(fontFrom(m_spec.form.value(u"font"_s).toObject(), m_form->font()));
    if (!m_spec.backColor.isEmpty()) {
        const QColor c = oleColor(m_spec.backColor);
        if (c.isValid()) {
            QPalette pal = m_form->palette();
            pal.setColor(QPalette::Window, c);
            m_form->setPalette(pal);
            m_form->setAutoFillBackground(true);
        } else {
            problem(u"form: okunamayan renk %1"_s.arg(m_spec.backColor));
        }
    }
    if (!m_spec.icon.isEmpty())
        m_form->setWindowIcon(QIcon(m_spec.icon));
    // The client size is given in twips. A zero width or height leaves the form at its current
    // size.
    const QSize client(twipsToPixels(m_spec.clientTwips.width()), twipsToPixels(m_spec.clientTwips.height()));
    if (!client.isEmpty())
        m_form->resize(client);

    // Everything below only affects a top-level window, so a form embedded in another widget keeps
    // just its title, font, colour, icon and size.
    if (!m_form->isWindow())
        return;
    if (m_spec.border.startsWith(u"fixed"_s) && !client.isEmpty())
        m_form->setFixedSize(client);
    // A button is removed only when its key is present and false, so a missing key keeps the
    // platform's default buttons.
    const bool noMax = m_spec.form.contains(u"maxButton"_s) && !truthy(m_spec.form.value(u"maxButton"_s), true);
    const bool noMin = m_spec.form.contains(u"minButton"_s) && !truthy(m_spec.form.value(u"minButton"_s), true);
    if (noMax || noMin) {
        // CustomizeWindowHint makes the listed hints replace the platform's defaults. Title,
        // system menu and close button are therefore always added back, and only maximize and
        // minimize follow the spec.
        Qt::WindowFlags f = m_form->windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                            | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        f.setFlag(Qt::WindowMaximizeButtonHint, !noMax);
        f.setFlag(Qt::WindowMinimizeButtonHint, !noMin);
        m_form->setWindowFlags(f);
    }
    // Runs after the resize above, so centring uses the final client size.
    if (m_spec.startup == u"centerScreen"_s) {
        if (QScreen *screen = m_form->screen()) {
            const QRect area = screen->availableGeometry();
            m_form->move(area.center() - QPoint(m_form->width() / 2, m_form->height() / 2));
        }
    }
}

QWidget *Builder::container(const ControlSpec &c)
{
    // An empty container name, or one naming the form itself, means the top level.
    if (c.in.isEmpty() || c.in == m_spec.name || c.in == m_form->objectName())
        return m_form;
    // Only controls created earlier in the list can be found here, so a container must come before
    // its children. A name that refers to a non-widget, such as a timer, also falls back to the
    // form.
    if (auto *w = qobject_cast<QWidget *>(m_objects.value(c.in)))
        return w;
    problem(u"%1: kap %2 bulunamadı; pencereye kondu"_s.arg(c.name, c.in));
    return m_form;
}

// The group is created on first use for each container and name pair and is owned by the
// container.
QButtonGroup *Builder::group(QWidget *parent, const QString &name)
{
    const auto key = qMakePair(parent, name);
    QButtonGroup *g = m_groups.value(key);
    if (!g) {
        g = new QButtonGroup(parent);
        g->setObjectName(name);
        g->setExclusive(true);
        m_groups.insert(key, g);
    }
    return g;
}

QObject *Builder::create(const ControlSpec &c, QWidget *parent)
{
    const QJsonObject &p = c.props;
    // Timers, data controls and image lists are not widgets. They are parented to the form
    // whatever their container, and run never calls applyCommon for them.
    if (c.kind == u"timer"_s) {
        auto *t = new QTimer(m_form);
        // A negative interval becomes 0. The timer starts only when it is enabled and its interval
        // is positive, so interval 0 leaves it stopped.
        t->setInterval(std::max(0, number(p.value(u"interval"_s), 0)));
        if (truthy(p.value(u"enabled"_s), true) && t->interval() > 0)
            t->start();
        return t;
    }
    if (c.kind == u"data"_s) {
        auto *d = new db::DataControl(m_form);
        d->setRecordSource(p.value(u"recordSource"_s).toString());
        d->setDatabaseName(p.value(u"databaseName"_s).toString());
        d->setReadOnly(truthy(p.value(u"readOnly"_s), false));
        d->setCaption(c.caption);
        return d;
    }
    if (c.kind == u"imagelist"_s) {
        auto *list = new ImageList(m_form);
        const QJsonArray size = p.value(u"size"_s).toArray();
        // The size is used only when exactly two entries are given, and a non-numeric entry reads
        // as 16.
        if (size.size() == 2)
            list->setImageSize(QSize(size.at(0).toInt(16), size.at(1).toInt(16)));
        const QJsonArray items = p.value(u"items"_s).toArray();
        for (const QJsonValue &v : items) {
            const QJsonObject item = v.toObject();
            // An item is either a bare path string or an object with "picture" and "key".
            const QString path = v.isString() ? v.toString() : item.value(u"picture"_s).toString();
            const QPixmap pm(path);
            // An unloadable picture is reported but still added, so the indices of later items do
            // not shift.
            if (pm.isNull())
                problem(u"%1: resim %2 yüklenemedi"_s.arg(c.name, path));
            // A failed add is recorded, and the loop goes on with the remaining items.
            try {
                list->add(pm, item.value(u"key"_s).toString());
            } catch (const db::Error &e) {
                problem(u"%1: %2"_s.arg(c.name, e.description()));
            }
        }
        return list;
    }
    return createWidget(c, parent);
}

QWidget *Builder::createWidget(const ControlSpec &c, QWidget *parent)
{
    const QJsonObject &p = c.props;
    const QString &kind = c.kind;
    if (kind == u"frame"_s)
        return new QGroupBox(c.caption, parent);
    if (kind == u"label"_s) {
        auto *l = new QLabel(c.caption, parent);
        l->setTextFormat(Qt::PlainText);
        l->setWordWrap(true);
        const bool centred = p.value(u"alignment"_s).toString() == u"center"_s;
        // Top alignment means keepRoomAbove will act on every label made here.
        l->setAlignment((centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
        // Only borderStyle 1 draws a box. Any other value leaves the label frameless.
        if (number(p.value(u"borderStyle"_s), 0) == 1)
            l->setFrameStyle(QFrame::Box | QFrame::Plain);
        return l;
    }
    if (kind == u"textbox"_s) {
        if (truthy(p.value(u"multiLine"_s), false)) {
            auto *e = new FieldTextEdit(parent);
            e->setPlainText(p.value(u"text"_s).toString());
            return e;
        }
        auto *e = new QLineEdit(parent);
        e->setMaxLength(kWholeText);
        e->setText(p.value(u"text"_s).toString());
        return e;
    }
    if (kind == u"checkbox"_s) {
        CheckableAccessible::install();
        auto *b = new QCheckBox(c.caption, parent);
        const int v = number(p.value(u"value"_s), 0);
        // 1 is checked and 2 is partially checked. Any other number, or a missing value, is
        // unchecked.
        b->setCheckState(v == 1 ? Qt::Checked : v == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
        return b;
    }
    if (kind == u"option"_s) {
        CheckableAccessible::install();
        auto *b = new QRadioButton(c.caption, parent);
        // Without a "group" key, the button relies on QRadioButton's auto-exclusivity among its
        // siblings in the same container.
        if (p.contains(u"group"_s))
            group(parent, p.value(u"group"_s).toString())->addButton(b);
        b->setChecked(truthy(p.value(u"value"_s), false));
        return b;
    }
    if (kind == u"combo"_s) {
        // Editable unless style is "dropdownList". Only an editable combo has a line edit whose
        // length limit needs lifting.
        auto *b = new DropDownCombo(p.value(u"style"_s).toString() != u"dropdownList"_s,
                                    truthy(p.value(u"textCovered"_s), false), parent);
        if (b->lineEdit())
            b->lineEdit()->setMaxLength(kWholeText);
        for (const QJsonValue &v : p.value(u"items"_s).toArray())
            b->addItem(v.toString());
        // A non-editable combo has no free text, so "text" is ignored for it.
        if (b->isEditable())
            b->setEditText(p.value(u"text"_s).toString());
        return b;
    }
    if (kind == u"picture"_s) {
        auto *l = new PictureBox(parent);
        const QString path = p.value(u"picture"_s).toString();
        // An empty path leaves the box without a picture. An unloadable path is reported and still
        // set, as a null pixmap.
        if (!path.isEmpty()) {
            const QPixmap pm(path);
            if (pm.isNull())
                problem(u"%1: resim %2 yüklenemedi"_s.arg(c.name, path));
            l->setPicture(pm);
        }
        return l;
    }
    if (kind == u"hscroll"_s) {
        auto *s = new RecordScrollBar(parent);
        // A missing min, max or value keeps the scroll bar's current one.
        s->setRange(number(p.value(u"min"_s), s->minimum()), number(p.value(u"max"_s), s->maximum()));
        s->setValue(number(p.value(u"value"_s), s->value()));
        return s;
    }
    if (kind == u"tree"_s)
        return new TreeView(parent);
    if (kind == u"statusbar"_s) {
        auto *s = new StatusBar(parent);
        s->applySettings(c.settings);
        return s;
    }
    // A registered factory may build any widget. A null result is reported and the control is
    // skipped.
    if (const auto it = registry().constFind(kind); it != registry().constEnd()) {
        QWidget *w = (*it)(c, parent);
        if (!w) {
            problem(u"%1: %2 türü denetim yapamadı"_s.arg(c.name, kind));
            return nullptr;
        }
        // Reparenting covers factories that create the widget without the container as its parent.
        if (w->parentWidget() != parent)
            w->setParent(parent);
        return w;
    }
    problem(u"%1: bilinmeyen tür %2"_s.arg(c.name, kind));
    return nullptr;
}

void Builder::applyColors(const ControlSpec &c, QWidget *w)
{
    // Text boxes colour their editing area with Base, while other controls use Window.
    const bool textBox = qobject_cast<QLineEdit *>(w) || qobject_cast<QPlainTextEdit *>(w);
    QPalette pal = w->palette();
    bool changed = false;
    // An unreadable colour is reported and leaves the palette as it was.
    if (!c.foreColor.isEmpty()) {
        const QColor fore = oleColor(c.foreColor);
        if (fore.isValid()) {
            // Disabled controls keep the platform's grey text.
            for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
                for (QPalette::ColorRole r : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
                    pal.setColor(g, r, fore);
            }
            changed = true;
        } else {
            problem(u"%1: okunamayan renk %2"_s.arg(c.name, c.foreColor));
        }
    } else if (w->parentWidget() != m_form) {
        // A container's text colour is for its own caption, not for what lies in it.
        for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
            for (QPalette::ColorRole r : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
                pal.setColor(g, r, m_basePalette.color(g, r));
        }
        changed = true;
    }
    if (!c.backColor.isEmpty()) {
        const QColor back = oleColor(c.backColor);
        if (back.isValid()) {
            // A non-text control also gets Button, so push-button-like controls take the colour
            // too.
            pal.setColor(textBox ? QPalette::Base : QPalette::Window, back);
            if (!textBox)
                pal.setColor(QPalette::Button, back);
            changed = true;
            // Auto-fill is needed for a plain widget to paint its Window colour, unless the
            // control is marked transparent.
            if (!textBox && !truthy(c.props.value(u"transparent"_s), false))
                w->setAutoFillBackground(true);
        } else {
            problem(u"%1: okunamayan renk %2"_s.arg(c.name, c.backColor));
        }
    }
    // An untouched control never calls setPalette, so it keeps inheriting its parent's palette.
    if (changed)
        w->setPalette(pal);
}

void Builder::applyTextBox(const ControlSpec &c, QWidget *w)
{
    const QJsonObject &p = c.props;
    const bool locked = truthy(p.value(u"locked"_s), false);
    if (auto *e = qobject_cast<QLineEdit *>(w)) {
        e->setReadOnly(locked);
        // Only a positive maxLength limits the box. Zero or a missing value keeps the unlimited
        // length set at creation.
        const int max = number(p.value(u"maxLength"_s), 0);
        if (max > 0)
            e->setMaxLength(max);
        return;
    }
    auto *e = qobject_cast<QPlainTextEdit *>(w);
    if (!e)
        return;
    const QString bars = p.value(u"scrollBars"_s).toString();
    const bool vertical = bars == u"vertical"_s || bars == u"both"_s;
    const bool horizontal = bars == u"horizontal"_s || bars == u"both"_s;
    e->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    e->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // With a horizontal bar the lines run on; otherwise they wrap at the box's width.
    e->setLineWrapMode(horizontal ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
    // Without this, Tab would insert a tab character instead of moving to the next control.
    e->setTabChangesFocus(true);
    if (locked) {
        e->setReadOnly(true);
        // A locked box stays selectable, so its text can still be copied.
        e->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    }
}

void Builder::applyCommon(const ControlSpec &c, QWidget *w, QWidget *parent)
{
    const QJsonObject &p = c.props;
    w->setObjectName(c.name);
    // ControlSpec supplies the geometry already converted to pixels, relative to the container.
    w->setGeometry(c.pixels());
    if (!c.font.isEmpty())
        w->setFont(fontFrom(c.font, m_baseFont));
    else if (parent != m_form)
        w->setFont(explicitFont(m_baseFont));
    // Runs after the font is set, because the room it keeps depends on that font.
    if (auto *label = qobject_cast<QLabel *>(w))
        keepRoomAbove(label);
    applyColors(c, w);
    if (c.kind == u"textbox"_s)
        applyTextBox(c, w);
    if (p.contains(u"toolTip"_s))
        w->setToolTip(p.value(u"toolTip"_s).toString());
    if (p.contains(u"accessibleName"_s)) {
        w->setAccessibleName(p.value(u"accessibleName"_s).toString());
        // The tree a screen reader meets is the one inside the wrapper.
        if (auto *tree = qobject_cast<TreeView *>(w))
            tree->treeWidget()->setAccessibleName(w->accessibleName());
    }
    if (p.contains(u"enabled"_s))
        w->setEnabled(truthy(p.value(u"enabled"_s), true));
    // Switches off any auto-fill that applyColors turned on or that the widget had by default.
    if (truthy(p.value(u"transparent"_s), false))
        w->setAutoFillBackground(false);
    if (auto *bar = qobject_cast<StatusBar *>(w))
        bar->setAlignBottom(truthy(p.value(u"alignBottom"_s), false));

    // A widget added to a container that is already visible is not shown automatically by Qt, so
    // it is shown here. Under a hidden container it appears with the container.
    if (!truthy(p.value(u"visible"_s), true))
        w->hide();
    else if (parent->isVisible())
        w->show();

    // A negative tab index means the control is left out of tab navigation.
    if (c.tab >= 0)
        m_tabs.push_back({c.tab, w});
    else
        m_untabbed.push_back(w);
}

void Builder::bindAll()
{
    // Runs after every control exists, so a control can name an image list or data control that
    // comes later in the list.
    for (const ControlSpec &c : m_spec.controls) {
        auto *w = qobject_cast<QWidget *>(m_objects.value(c.name));
        if (!w)
            continue;
        if (c.kind == u"tree"_s && c.props.contains(u"imageList"_s)) {
            auto *list = qobject_cast<ImageList *>(m_objects.value(c.props.value(u"imageList"_s).toString()));
            if (list)
                static_cast<TreeView *>(w)->setImageList(list);
            else
                problem(u"%1: resim listesi %2 yok"_s.arg(c.name, c.props.value(u"imageList"_s).toString()));
        }
        const QString source = c.props.value(u"dataSource"_s).toString();
        const QString field = c.props.value(u"dataField"_s).toString();
        // Both a data source and a field are needed. Having only one of them is not a problem and
        // just skips binding.
        if (source.isEmpty() || field.isEmpty())
            continue;
        auto *data = qobject_cast<db::DataControl *>(m_objects.value(source));
        if (!data) {
            problem(u"%1: veri denetimi %2 yok"_s.arg(c.name, source));
            continue;
        }
        // The binding object is handed the widget and field. Only line edits and plain-text edits
        // can be bound, and any other kind is reported.
        if (auto *e = qobject_cast<QLineEdit *>(w))
            (new BoundLineEdit(e, field))->bindTo(data);
        else if (auto *e = qobject_cast<QPlainTextEdit *>(w))
            (new BoundTextEdit(e, field))->bindTo(data);
        else
            problem(u"%1: bağlanamayan denetim"_s.arg(c.name));
    }
}

void Builder::chainTabs()
{
    // A stable sort keeps list order among equal indices. Tab indices 2, 0, 1 give the order 0, 1,
    // 2.
    std::stable_sort(m_tabs.begin(), m_tabs.end(), [](const Tab &a, const Tab &b) { return a.tab < b.tab; });
    QWidget *previous = nullptr;
    for (const Tab &t : m_tabs) {
        // Controls that cannot take Tab focus, such as labels, are skipped so they do not break
        // the chain.
        if (!(t.widget->focusPolicy() & Qt::TabFocus))
            continue;
        if (previous)
            QWidget::setTabOrder(previous, t.widget);
        previous = t.widget;
    }
    // Removing TabFocus makes Tab skip these controls, while click focus stays unchanged.
    for (QWidget *w : m_untabbed)
        w->setFocusPolicy(Qt::FocusPolicy(w->focusPolicy() & ~Qt::TabFocus));
}

void Builder::run()
{
    // The form's own font and palette are applied first, so the base values captured next include
    // them.
    applyForm();
    m_baseFont = m_form->font();
    m_basePalette = m_form->palette();
    for (const ControlSpec &c : m_spec.controls) {
        // The first control with a given name wins, and any later duplicate is reported and
        // skipped.
        if (m_objects.contains(c.name)) {
            problem(u"%1: bu ad iki kez var"_s.arg(c.name));
            continue;
        }
        QWidget *parent = container(c);
        QObject *o = create(c, parent);
        if (!o)
            continue;
        o->setObjectName(c.name);
        m_objects.insert(c.name, o);
        // Only widgets get geometry, fonts, colours, visibility and tab handling.
        if (auto *w = qobject_cast<QWidget *>(o))
            applyCommon(c, w, parent);
    }
    // Binding and tab chaining need every control to exist, so they come after the creation loop.
    bindAll();
    chainTabs();
}

} // namespace

void FormLoader::registerKind(const QString &kind, Factory factory)
{
    // Registering a kind that is already registered replaces its factory.
    registry().insert(kind, std::move(factory));
}

void FormLoader::unregisterKind(const QString &kind)
{
    registry().remove(kind);
}

bool FormLoader::hasKind(const QString &kind)
{
    return registry().contains(kind);
}

FormSpec FormLoader::load(const QString &path, QWidget *form)
{
    QFile file(path);
    // When the file cannot be opened, the returned spec holds only the open error, and nothing is
    // built.
    if (!file.open(QIODevice::ReadOnly)) {
        FormSpec spec;
        spec.problems << u"%1 açılamadı: %2"_s.arg(path, file.errorString());
        qWarning("Form %s: %s", qUtf8Printable(path), qUtf8Printable(spec.problems.constLast()));
        return spec;
    }
    return loadData(file.readAll(), form);
}

FormSpec FormLoader::loadData(const QByteArray &json, QWidget *form)
{
    FormSpec spec = FormSpec::parse(json);
    // An invalid spec is returned unbuilt, with its problems logged on one line.
    if (!spec.valid) {
        qWarning("Form: %s", qUtf8Printable(spec.problems.join(u"; "_s)));
        return spec;
    }
    for (const QString &p : std::as_const(spec.problems))
        qWarning("Form %s: %s", qUtf8Printable(spec.name), qUtf8Printable(p));
    // A null form parses and reports only, without creating anything.
    if (form)
        build(spec, form);
    return spec;
}

void FormLoader::build(FormSpec &spec, QWidget *form)
{
    // Builds through a temporary Builder. Problems found while building are appended to spec.
    Builder(spec, form).run();
}

QFont FormLoader::font(const QJsonObject &o, const QFont &base)
{
    return fontFrom(o, base);
}
