#pragma once

#include <QComboBox>

// A combo box that says when its list is about to drop down, so that a handler can fill
// it first. Typed text never becomes an item, nor chooses one: it stays the box's text as
// written, and only a choice from the list (the list itself, the arrow keys, the wheel)
// is activated. The wheel turns only the box that has the focus: one turned in passing
// would choose from a list left by an earlier record. A list marked stale is emptied and
// filled again before a key or the wheel chooses from it.
class DropDownCombo : public QComboBox {
    Q_OBJECT
public:
    // textCovered: the box lies under another control that shows the choice; a screen
    // reader hears its name, its tip and its list's entries, never its own text.
    DropDownCombo(bool editable, bool textCovered, QWidget *parent = nullptr);

    void showPopup() override;
    // The list was built for something no longer shown.
    void setStale() { m_stale = true; }
    bool textCovered() const { return m_textCovered; }

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;

signals:
    void dropDown();

private:
    void refillIfStale();

    bool m_stale = false;
    const bool m_textCovered;
};
