/*
 * Lets Qt accessibility wrap each ValueTip widget in a ValueTipAccessible, whose Name is the text
 * of the tip's label; install registers that factory once.
 */
#include "valuetipaccessible.h"

#include "valuetip.h"

#include <QLabel>

using namespace Qt::StringLiterals;

namespace {

QAccessibleInterface *factory(const QString &className, QObject *object)
{
    if (className == u"ValueTip"_s && object && object->isWidgetType())
        return new ValueTipAccessible(static_cast<ValueTip *>(object));
    return nullptr;
}

} // namespace

ValueTipAccessible::ValueTipAccessible(ValueTip *tip)
    : QAccessibleWidget(tip, QAccessible::ToolTip)
{
}

QString ValueTipAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name)
        return static_cast<ValueTip *>(widget())->label()->text();
    return QString();
}

void ValueTipAccessible::install()
{
    // A function-local static is initialized only once, so repeated calls never register the
    // factory a second time.
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    Q_UNUSED(installed);
}
