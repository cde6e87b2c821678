#pragma once
// Culture-aware ordering of display titles ("apple" < "Banana" < "éclair" < "fig"), as the
// sorted registries use it: the platform's locale, or the root collation when none is set.
#include <string>

namespace Quarrow {

// < 0, 0 or > 0. Titles are UTF-8; invalid bytes compare as replacement characters.
int CompareTitles(const std::string& a, const std::string& b);
inline bool TitleLess(const std::string& a, const std::string& b) { return CompareTitles(a, b) < 0; }

}  // namespace Quarrow
