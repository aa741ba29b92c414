/*
 * Loads the about window's layout and finds its one button; only when the layout made the window
 * is that button wired to close it.
 */
#include "frmabout.h"

#include "mybutton.h"

using namespace Qt::StringLiterals;

FrmAbout::FrmAbout(QWidget *parent)
    : appwindows::Window(u"frmabout"_s, parent, Qt::Tool | Qt::CustomizeWindowHint)
{
    windowcontrols::Finder need(this);
    Controls c{};
    need(c.kapat, u"kapat"_s);
    if (take(need.result(c), m_ui))
        connect(m_ui.kapat, &MyButton::Click, this, &FrmAbout::kapat_Click);
}

void FrmAbout::kapat_Click()
{
    close();
}
