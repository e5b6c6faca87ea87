#pragma once
#include <string_view>

#include "raster.h"

namespace fontbake {

/// Characters drawn as pictures instead of taken from the typeface: '#' a gold coin, '*' a
/// star, and in the combo font the badges of the combo kinds (a fire, s ice, d shock,
/// f thunder, g bomb, h swap, j booster, k springs).
bool isIcon(std::string_view font, char32_t c);

/// Paints icon `c` into a square box of `size` pixels with its top-left corner at (x0, y0):
/// colours into `face` (premultiplied) and its outer shape into `silhouette` (0/1). The font's
/// own outline and shadow are added around the silhouette afterwards.
void paintIcon(std::string_view font, char32_t c, float x0, float y0, float size, Image& face, Mask& silhouette);

} // namespace fontbake
