#pragma once
// UTF-8 text as the labels see it: a sequence of code points. Malformed bytes never stop a label:
// each bad byte reads as U+FFFD and the rest of the text still shows.
#include <string>
#include <string_view>
#include <vector>

namespace engine::ui {

constexpr char32_t kReplacementCharacter = 0xFFFD;

// Decodes one code point at `pos` and moves `pos` past it (one byte for a malformed sequence,
// overlong forms and surrogates included).
char32_t DecodeUtf8At(std::string_view text, size_t& pos);
std::u32string DecodeUtf8(std::string_view text);
void AppendUtf8(std::string& out, char32_t cp);
std::string EncodeUtf8(std::u32string_view text);

// Code points, not bytes.
size_t Utf8Length(std::string_view text);
// The first `count` code points, never cutting a character in half (the typewriter's "first i
// characters").
std::string Utf8Prefix(std::string_view text, size_t count);

}  // namespace engine::ui
