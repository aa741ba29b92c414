#pragma once

#include <QLabel>
#include <QPixmap>

// One panel of the status bar. The label keeps the whole text (screen readers read it as
// the label's name, the tooltip as its description); the panel draws its picture and the
// text elided to the room left, on one line.
class StatusPanel : public QLabel {
    Q_OBJECT
public:
    StatusPanel(int number, QWidget *parent);

    int number() const { return m_number; }
    void setPicture(const QPixmap &picture);
    QPixmap picture() const { return m_picture; }
    // The text as drawn: on one line, cut in the middle where the room is too small; the
    // whole text is then the tip, unless the panel has a tip of its own.
    QString shownText() const;
    // The width that shows text whole beside the panel's picture.
    int widthFor(const QString &text) const;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QRect textRect() const;
    QString oneLine() const;

    int m_number;
    QPixmap m_picture;
};
