/*
 * Translates between key codes and their text names, in both directions, from a single table.
 * KeyName scans the table, while KeyFromName uses a map built from it on first use, so one table
 * entry is enough for a key to work both ways.
 */
#include "engine/input/KeyCode.h"

#include <cctype>
#include <map>
#include <vector>

namespace engine {
namespace {
// Names must be lower case, since KeyFromName lowers its input before the lookup. Note that
// "enter" is the keypad's key; the main one is "return".
const std::vector<std::pair<KeyCode, std::string>>& Table() {
  static const std::vector<std::pair<KeyCode, std::string>> table = [] {
    std::vector<std::pair<KeyCode, std::string>> t = {
        {KeyCode::Backspace, "backspace"}, {KeyCode::Tab, "tab"},       {KeyCode::Return, "return"},
        {KeyCode::Pause, "pause"},         {KeyCode::Escape, "escape"}, {KeyCode::Space, "space"},
        {KeyCode::Quote, "'"},             {KeyCode::Comma, ","},       {KeyCode::Minus, "-"},
        {KeyCode::Period, "."},            {KeyCode::Slash, "/"},       {KeyCode::Semicolon, ";"},
        {KeyCode::Equals, "="},            {KeyCode::LeftBracket, "["}, {KeyCode::Backslash, "\\"},
        {KeyCode::RightBracket, "]"},      {KeyCode::BackQuote, "`"},   {KeyCode::Delete, "delete"},
        {KeyCode::KeypadPeriod, "[.]"},    {KeyCode::KeypadDivide, "[/]"}, {KeyCode::KeypadMultiply, "[*]"},
        {KeyCode::KeypadMinus, "[-]"},     {KeyCode::KeypadPlus, "[+]"}, {KeyCode::KeypadEnter, "enter"},
        {KeyCode::UpArrow, "up"},          {KeyCode::DownArrow, "down"}, {KeyCode::RightArrow, "right"},
        {KeyCode::LeftArrow, "left"},      {KeyCode::Insert, "insert"}, {KeyCode::Home, "home"},
        {KeyCode::End, "end"},             {KeyCode::PageUp, "page up"}, {KeyCode::PageDown, "page down"},
        {KeyCode::RightShift, "right shift"}, {KeyCode::LeftShift, "left shift"},
        {KeyCode::RightControl, "right ctrl"}, {KeyCode::LeftControl, "left ctrl"},
        {KeyCode::RightAlt, "right alt"},  {KeyCode::LeftAlt, "left alt"},
    };
    // Digits, letters, function keys and mouse buttons are counted up from their first code, so
    // each group must stay consecutive in the enum. For i = 3 this adds "3" and "[3]".
    for (int i = 0; i < 10; ++i) {
      t.push_back({KeyCode(int(KeyCode::Alpha0) + i), std::string(1, char('0' + i))});
      t.push_back({KeyCode(int(KeyCode::Keypad0) + i), "[" + std::string(1, char('0' + i)) + "]"});
    }
    for (int i = 0; i < 26; ++i) t.push_back({KeyCode(int(KeyCode::A) + i), std::string(1, char('a' + i))});
    // Names start at 1 while i starts at 0: i = 11 gives F12 and "f12".
    for (int i = 0; i < 12; ++i) t.push_back({KeyCode(int(KeyCode::F1) + i), "f" + std::to_string(i + 1)});
    for (int i = 0; i < 7; ++i) t.push_back({KeyCode(int(KeyCode::Mouse0) + i), "mouse " + std::to_string(i)});
    return t;
  }();
  return table;
}
}  // namespace

std::string KeyName(KeyCode key) {
  // A code without an entry gives an empty name.
  for (const auto& [k, n] : Table())
    if (k == key) return n;
  return "";
}

KeyCode KeyFromName(std::string_view name) {
  static const std::map<std::string, KeyCode> by_name = [] {
    std::map<std::string, KeyCode> m;
    // If a name appears twice in the table, emplace keeps the first code.
    for (const auto& [k, n] : Table()) m.emplace(n, k);
    return m;
  }();
  std::string lower(name);
  // tolower is undefined for negative values, which bytes of non-ASCII text can be as plain char,
  // hence the cast. "Left Shift" matches "left shift", but extra spaces are not trimmed.
  for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
  auto it = by_name.find(lower);
  return it == by_name.end() ? KeyCode::None : it->second;
}

}  // namespace engine
