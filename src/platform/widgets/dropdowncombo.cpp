#include "dropdowncombo.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>

using namespace Qt::StringLiterals;

namespace {

// What a screen reader hears of the box: its name, its tip, its text and the entries of its
// list. A box that lies under another control keeps its own text (a leftover such as
// "Combo1") to itself.
class DropDownComboAccessible : public QAccessibleWidget {
public:
    explicit DropDownComboAccessible(DropDownCombo *w)
        : QAccessibleWidget(w, QAccessible::ComboBox)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            return widget()->accessibleName();
        case QAccessible::Description:
            return widget()->accessibleDescription().isEmpty() ? widget()->toolTip()
                                                               : widget()->accessibleDescription();
        case QAccessible::Value:
            return combo()->textCovered() ? QString() : combo()->currentText();
        default:
            return QString();
        }
    }
    // The list, whose entries are read while it is open.
    int childCount() const override { return 1; }
    QAccessibleInterface *child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(combo()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child && child->object() == combo()->view() ? 0 : -1;
    }

private:
    DropDownCombo *combo() const { return static_cast<DropDownCombo *>(widget()); }
};

QAccessibleInterface *accessibleFactory(const QString &className, QObject *object)
{
    if (className == u"DropDownCombo"_s && object && object->isWidgetType())
        return new DropDownComboAccessible(static_cast<DropDownCombo *>(object));
    return nullptr;
}

} // namespace

DropDownCombo::DropDownCombo(bool editable, bool textCovered, QWidget *parent)
    : QComboBox(parent)
    , m_textCovered(textCovered)
{
    static const bool accessible = [] {
        QAccessible::installFactory(accessibleFactory);
        return true;
    }();
    Q_UNUSED(accessible);
    setInsertPolicy(QComboBox::NoInsert);
    setEditable(editable);
    if (QLineEdit *edit = lineEdit()) {
        // Qt takes Enter, or leaving the box, as choosing the entry that matches the typed
        // text without regard to case; here the text stays as written.
        disconnect(edit, &QLineEdit::returnPressed, this, nullptr);
        disconnect(edit, &QLineEdit::editingFinished, this, nullptr);
        // What typing completes is an entry as written.
        if (QCompleter *c = completer())
            c->setCaseSensitivity(Qt::CaseSensitive);
    }
}

void DropDownCombo::showPopup()
{
    m_stale = false;
    emit dropDown();
    QComboBox::showPopup();
}

// Emptied first: a fill that fails leaves nothing to choose from the earlier list.
void DropDownCombo::refillIfStale()
{
    if (!m_stale)
        return;
    m_stale = false;
    const QString typed = isEditable() ? currentText() : QString();
    clear();
    if (isEditable())
        setEditText(typed);
    emit dropDown();
}

void DropDownCombo::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
        break;
    default:
        refillIfStale();
        break;
    }
    QComboBox::keyPressEvent(e);
}

void DropDownCombo::wheelEvent(QWheelEvent *e)
{
    if (!hasFocus()) {
        e->ignore();
        return;
    }
    refillIfStale();
    QComboBox::wheelEvent(e);
}
