#pragma once

#include <QAccessibleWidget>

class ValueTip;

// What a screen reader reads of the tip window: a tooltip whose name is the text it shows.
// Its label is that same text and is not read a second time.
class ValueTipAccessible : public QAccessibleWidget {
public:
    explicit ValueTipAccessible(ValueTip *tip);

    QString text(QAccessible::Text t) const override;
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }

    // Registers the factory once; the tip window calls it.
    static void install();
};
