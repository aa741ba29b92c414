/*
 * Installs one key filter, owned by the form, on the inner edit of every bound line box and text
 * box that uses the given data control. On a plain Escape while that data control has a pending
 * edit, the filter swallows the key and calls putBack. It passes the box's field when the box's
 * binding reports a change, and an empty field otherwise. escapeHint gives the sentence that
 * explains this to the user.
 */
#include "pendingedit.h"

#include "boundlineedit.h"
#include "boundtextedit.h"
#include "datacontrol.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace pendingedit {

namespace {

// The binding of a box that the form loader bound: a child of the box.
const db::FieldBinding *bindingOf(const QObject *box)
{
    // The binding is a direct child of the watched edit; a line-box binding is tried first, and
    // with neither kind present the result is null.
    if (const auto *b = box->findChild<BoundLineEdit *>(QString(), Qt::FindDirectChildrenOnly))
        return b;
    return box->findChild<BoundTextEdit *>(QString(), Qt::FindDirectChildrenOnly);
}

class EscapeFilter : public QObject {
public:
    EscapeFilter(db::DataControl *data, std::function<void(const QString &)> putBack, QObject *parent)
        : QObject(parent)
        , m_data(data)
        , m_putBack(std::move(putBack))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        // Events other than key presses pass on untouched, and so does every event once the data
        // control is gone, because the QPointer then reads null.
        if (e->type() != QEvent::KeyPress || !m_data)
            return QObject::eventFilter(watched, e);
        const auto *key = static_cast<QKeyEvent *>(e);
        // Escape with any modifier held, or with no pending edit, reaches the box as usual.
        if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier || !m_data->hasPendingEdit())
            return QObject::eventFilter(watched, e);
        const db::FieldBinding *binding = bindingOf(watched);
        // A changed binding gives its field, so only that box is restored; an unchanged or unbound
        // box gives empty text, which the caller takes as the whole record.
        if (m_putBack)
            m_putBack(binding && binding->isChanged() ? binding->dataField() : QString());
        // Swallowed even when no putBack was given, so the box never handles this Escape itself.
        return true;
    }

private:
    // Held weakly, so a data control deleted before the form leaves the filter inert instead of
    // dangling.
    QPointer<db::DataControl> m_data;
    std::function<void(const QString &)> m_putBack;
};

} // namespace

void escapePutsBack(QWidget *form, db::DataControl *data, std::function<void(const QString &field)> putBack)
{
    // The form owns the single filter, and every matching box shares it.
    auto *filter = new EscapeFilter(data, std::move(putBack), form);
    // Only bindings tied to this data control that have an edit get the filter, and it goes on the
    // edit, the object bindingOf later searches.
    for (const BoundLineEdit *b : form->findChildren<BoundLineEdit *>()) {
        if (b->dataControl() == data && b->edit())
            b->edit()->installEventFilter(filter);
    }
    for (const BoundTextEdit *b : form->findChildren<BoundTextEdit *>()) {
        if (b->dataControl() == data && b->edit())
            b->edit()->installEventFilter(filter);
    }
}

QString escapeHint()
{
    return u"Esc tuşuna bir kez basmak, içinde bulunduğunuz kutunun kayıtlı değerini geri getirir; ikinci kez "
           u"basmak kayıttaki bütün değişikliklerden vazgeçer."_s;
}

} // namespace pendingedit
