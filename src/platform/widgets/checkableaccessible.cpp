/*
 * Supplies the screen-reader interface for QCheckBox and QRadioButton through a factory that
 * install() registers with Qt once. The interface reads the box's name, its mnemonic and its
 * checked, mixed or pressed state from the button itself. Its toggle action is carried out as a
 * real click.
 */
#include "checkableaccessible.h"

#include "captions.h"

#include <QCheckBox>
#include <QKeySequence>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace {

QAccessibleInterface *factory(const QString &className, QObject *object)
{
    // The widget check comes before the static_cast, because the factory is asked for every class
    // name and the object may be null.
    if (className == u"QCheckBox"_s && object && object->isWidgetType())
        return new CheckableAccessible(static_cast<QCheckBox *>(object), QAccessible::CheckBox);
    if (className == u"QRadioButton"_s && object && object->isWidgetType())
        return new CheckableAccessible(static_cast<QRadioButton *>(object), QAccessible::RadioButton);
    return nullptr;
}

} // namespace

CheckableAccessible::CheckableAccessible(QAbstractButton *box, QAccessible::Role role)
    : QAccessibleWidget(box, role)
{
}

QAbstractButton *CheckableAccessible::box() const
{
    return static_cast<QAbstractButton *>(widget());
}

QString CheckableAccessible::text(QAccessible::Text t) const
{
    switch (t) {
    case QAccessible::Name:
        // An accessible name set on the box wins. Otherwise the name is the caption as
        // captionAsDrawn renders it.
        return box()->accessibleName().isEmpty() ? captionAsDrawn(box()->text()) : box()->accessibleName();
    case QAccessible::Accelerator:
        // The accelerator is the mnemonic in the caption, so a caption of "&Save" gives Alt+S in
        // the platform's native text.
        return QKeySequence::mnemonic(box()->text()).toString(QKeySequence::NativeText);
    default:
        return QAccessibleWidget::text(t);
    }
}

QAccessible::State CheckableAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    s.checkable = true;
    s.pressed = box()->isDown();
    auto *check = qobject_cast<QCheckBox *>(box());
    // A check box in the partial state reports mixed instead of checked. Option buttons have no
    // such state and always report isChecked.
    if (check && check->checkState() == Qt::PartiallyChecked)
        s.checkStateMixed = true;
    else
        s.checked = box()->isChecked();
    return s;
}

QStringList CheckableAccessible::actionNames() const
{
    QStringList names;
    // Toggle is offered only while the box is enabled. The base widget's own actions follow it.
    if (box()->isEnabled())
        names << toggleAction();
    return names + QAccessibleWidget::actionNames();
}

void CheckableAccessible::doAction(const QString &actionName)
{
    if (actionName == toggleAction())
        box()->click(); // does nothing while the box is disabled
    else
        QAccessibleWidget::doAction(actionName);
}

QStringList CheckableAccessible::keyBindingsForAction(const QString &actionName) const
{
    if (actionName == toggleAction()) {
        const QKeySequence key = QKeySequence::mnemonic(box()->text());
        // A caption with no mnemonic gives no key binding at all, rather than an empty one.
        return key.isEmpty() ? QStringList() : QStringList{key.toString(QKeySequence::NativeText)};
    }
    return QAccessibleWidget::keyBindingsForAction(actionName);
}

void CheckableAccessible::install()
{
    // The static local's initializer runs once per process, so any number of calls registers the
    // factory only once.
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    Q_UNUSED(installed);
}
