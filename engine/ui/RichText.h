#pragma once
// The colour markup of labels: <color=#RRGGBB>…</color> (also #RRGGBBAA and a few colour names),
// nested. A tag that does not parse, or a closing tag with nothing open, is shown as written.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"

namespace engine::ui {

struct StyledText {
  std::u32string chars;       // what is shown, markup removed
  std::vector<Color> colors;  // one per shown character
};

// Without `rich`, the text is shown as written in `base`. A tag's alpha is multiplied by the
// base alpha, so fading a label fades its coloured words too.
StyledText ParseMarkup(std::string_view text, const Color& base, bool rich = true);
// The shown text, as UTF-8.
std::string StripMarkup(std::string_view text);

}  // namespace engine::ui
