/*
 * Binds a line edit to one data field of a data control. showValue puts a stored value in the box,
 * editedValue hands back its text, and any typing in between sets a changed flag.
 */
#include "boundlineedit.h"

#include <QLineEdit>

#include <limits>

using namespace Qt::StringLiterals;

BoundLineEdit::BoundLineEdit(QLineEdit *edit, const QString &dataField)
    : QObject(edit)
    , m_edit(edit)
    , m_field(dataField)
{
    // A record's box holds its stored value whole, however long.
    edit->setMaxLength(std::numeric_limits<int>::max());
    connect(edit, &QLineEdit::textChanged, this, [this] {
        if (!m_showing)
            m_changed = true;
    });
}

BoundLineEdit::~BoundLineEdit()
{
    if (m_control)
        m_control->removeBinding(this);
}

void BoundLineEdit::bindTo(db::DataControl *control)
{
    if (m_control)
        m_control->removeBinding(this);
    m_control = control;
    if (control)
        control->addBinding(this);
}

void BoundLineEdit::showValue(const QVariant &value)
{
    // Raised around setText so that the textChanged it fires is not counted as an edit.
    m_showing = true;
    m_edit->setText(value.isNull() ? QString() : value.toString());
    m_showing = false;
    m_changed = false;
}

QVariant BoundLineEdit::editedValue() const
{
    const QString text = m_edit->text();
    // An emptied box yields an empty string, never a null QVariant.
    return text.isEmpty() ? QVariant(u""_s) : QVariant(text);
}
