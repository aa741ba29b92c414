#pragma once

#include <QStringList>
#include <array>

// The widths of status panels 1 to 3 for the main window's width.
namespace panelwidths {

// The longest texts panel 2 shows whole: the hit count and the record position of an
// archive of 100,000 songs.
QStringList panel2Texts();

// outerTwips is the window's outer width, frame included. Panels 1 and 3 take W / 43.5
// pixels and panel 2 W / 105, halves to even, but panel 2 never less than panel2Min; when
// the three take more than room, panels 1 and 3 give up the excess alike (down to 0).
std::array<int, 3> forWindow(double outerTwips, int panel2Min, int room);

} // namespace panelwidths
