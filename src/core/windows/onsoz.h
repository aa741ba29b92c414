#pragma once

#include "appwindows.h"

class QLabel;
class QPlainTextEdit;
namespace db {
class DataControl;
}

// The forewords window's controls, found once in the loaded layout.
struct OnsozControls {
    db::DataControl *Data1;
    QPlainTextEdit *Text1, *Text2; // the left and the right foreword
    QLabel *Label2;                // the right one's title
};

// The forewords window: the two forewords of the settings database, side by side, locked.
class Onsoz : public appwindows::Window {
    Q_OBJECT
public:
    explicit Onsoz(QWidget *parent = nullptr);

    // Binds the data control to the open settings database and shows its first row.
    void Form_Load();

    // The boxes' width and height for an outer size in twips; a negative one is not set.
    struct Layout {
        double boxWidth, boxHeight, text2Left;
    };
    static Layout layoutFor(double outerWidth, double outerHeight, double text1Left);

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void Form_Resize();
    OnsozControls m_ui{};
};
