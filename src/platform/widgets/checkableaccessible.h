#pragma once

#include <QAccessibleWidget>

class QAbstractButton;

// What a screen reader reads of a check box or an option button, as Qt reads it, except
// that its Toggle action clicks the box: the handlers that a click runs run for it too, so
// the box it ticks is the one in effect. Qt's own action only flips the tick.
class CheckableAccessible : public QAccessibleWidget {
public:
    CheckableAccessible(QAbstractButton *box, QAccessible::Role role);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &actionName) const override;

    // Registers the factory for every QCheckBox and QRadioButton made after it, once.
    static void install();

private:
    QAbstractButton *box() const;
};
