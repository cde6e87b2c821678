#pragma once
// UTF-8 of the stream's texts. A save is outside input, so its texts are checked, and made valid
// before anything else reads them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Quarrow::Nrbf {

// Appends the UTF-8 of one code point.
void AppendUtf8(std::string& out, uint32_t cp);
// The length of the well-formed sequence at `i` (its code point in `cp`), 0 when there is none.
size_t DecodeUtf8(std::string_view s, size_t i, uint32_t& cp);
// How many bytes from the start are valid UTF-8.
size_t ValidUtf8Prefix(std::string_view s);
// Text as the platform's own decoder would give it: invalid sequences become U+FFFD.
std::string SanitizeUtf8(std::string_view s);

}  // namespace Quarrow::Nrbf
