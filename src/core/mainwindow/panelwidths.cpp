/*
 * Sizes status panels 1 to 3 from the window's outer width in twips, keeping panel 2 at its
 * minimum.
 */
#include "panelwidths.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace panelwidths {

QStringList panel2Texts()
{
    return {u"Bulunan kayıt sayısı: 100000"_s, u"Kayıt : 100000 / 100000"_s};
}

std::array<int, 3> forWindow(double outerTwips, int panel2Min, int room)
{
    const int side = int(std::nearbyint(outerTwips / 43.5));
    const int middle = std::max(int(std::nearbyint(outerTwips / 105.0)), panel2Min);
    const int excess = std::max(0, 2 * side + middle - room);
    // When the excess is odd, panel 1 gives the extra pixel: an excess of 3 takes 2 from panel 1
    // and 1 from panel 3.
    return {std::max(0, side - (excess + 1) / 2), middle, std::max(0, side - excess / 2)};
}

} // namespace panelwidths
