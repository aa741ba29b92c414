/*
 * Exposes MyButton to assistive technology as a push button. A factory, registered once, returns
 * MyButtonAccessible for MyButton widgets. It names the button by its caption or else its tip
 * text, describes it with the tip text, reports Alt plus the access key, and maps the press action
 * to click.
 */
#include "mybuttonaccessible.h"

#include "captions.h"
#include "mybutton.h"

using namespace Qt::StringLiterals;

namespace {

QAccessibleInterface *factory(const QString &className, QObject *object)
{
    // The match is on the class name string, so only widgets reported as exactly "MyButton" get
    // this interface.
    if (className == u"MyButton"_s && object && object->isWidgetType())
        return new MyButtonAccessible(static_cast<MyButton *>(object));
    return nullptr;
}

} // namespace

MyButtonAccessible::MyButtonAccessible(MyButton *button)
    : QAccessibleWidget(button, QAccessible::Button)
{
}

MyButton *MyButtonAccessible::button() const
{
    return static_cast<MyButton *>(widget());
}

QString MyButtonAccessible::text(QAccessible::Text t) const
{
    const MyButton *b = button();
    switch (t) {
    case QAccessible::Name: {
        if (!b->accessibleName().isEmpty())
            return b->accessibleName();
        // A picture-only button (its caption hidden) is named by its tooltip text.
        const QString caption = b->picturePos() == 4 && !b->picture().isNull() ? QString() : captionAsDrawn(b->text());
        return caption.isEmpty() ? b->ipucu() : caption;
    }
    case QAccessible::Description:
        if (!b->accessibleDescription().isEmpty())
            return b->accessibleDescription();
        return b->ipucu();
    case QAccessible::Accelerator:
        // The key is upper-cased: an access key "s" reads "Alt+S".
        return b->accessKey().isEmpty() ? QString() : u"Alt+"_s + b->accessKey().toUpper();
    default:
        return QAccessibleWidget::text(t);
    }
}

QStringList MyButtonAccessible::actionNames() const
{
    QStringList names;
    // Press is offered only while the widget is enabled.
    if (widget()->isEnabled())
        names << pressAction();
    return names + QAccessibleWidget::actionNames();
}

void MyButtonAccessible::doAction(const QString &actionName)
{
    if (actionName == pressAction())
        button()->click();
    else
        QAccessibleWidget::doAction(actionName);
}

void MyButtonAccessible::install()
{
    // A function-local static is initialised once, so many buttons register the factory only once.
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    Q_UNUSED(installed);
}
