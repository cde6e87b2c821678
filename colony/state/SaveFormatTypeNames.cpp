/*
 * Rewrites a type name in one left-to-right pass by recursive descent. Type reads a name, its
 * generic arguments and its array suffixes, calling itself for each argument; all levels share the
 * cursor i_ and append to the same output. Libraries are skipped, never copied. For example,
 * D`2[[A, m],[B[], m]] becomes D`2[[A],[B[]]].
 */
#include "colony/state/SaveFormatTypeNames.h"

#include <cstddef>

namespace Quarrow::SaveFormat {
namespace {

class TypeNameParser {
 public:
  explicit TypeNameParser(std::string_view s) : s_(s) {}

  bool Parse(std::string& out) {
    if (!Type(out, 0)) return false;
    Spaces();
    // Everything after a top-level comma is dropped unparsed, whatever it holds.
    if (i_ < s_.size() && s_[i_] == ',') i_ = s_.size();  // the type's own library
    return i_ == s_.size();
  }

 private:
  static constexpr int kMaxDepth = 16;

  void Spaces() {
    while (i_ < s_.size() && s_[i_] == ' ') ++i_;
  }

  bool Type(std::string& out, int depth) {
    // Bounds the recursion: the outermost type is depth 0, so 17 nested levels pass and an 18th
    // fails the whole name.
    if (depth > kMaxDepth) return false;
    Spaces();
    size_t start = i_;
    while (i_ < s_.size() && s_[i_] != '[' && s_[i_] != ']' && s_[i_] != ',') ++i_;
    std::string_view simple = s_.substr(start, i_ - start);
    while (!simple.empty() && simple.back() == ' ') simple.remove_suffix(1);
    if (simple.empty()) return false;
    out.append(simple);
    // A bracket followed by ] or a comma opens an array suffix, which the loop further down
    // handles.
    if (i_ + 1 < s_.size() && s_[i_] == '[' && s_[i_ + 1] != ']' && s_[i_ + 1] != ',') {
      ++i_;
      out += '[';
      for (bool first = true;; first = false) {
        Spaces();
        if (!first) out += ',';
        // Each argument gets its own brackets even if the input had none, so X[A,B] and X[[A],[B]]
        // compare equal.
        out += '[';
        if (i_ < s_.size() && s_[i_] == '[') {
          ++i_;
          if (!Type(out, depth + 1)) return false;
          Spaces();
          if (i_ < s_.size() && s_[i_] == ',') {  // the argument's library
            while (i_ < s_.size() && s_[i_] != ']' && s_[i_] != '[') ++i_;
          }
          if (i_ >= s_.size() || s_[i_] != ']') return false;
          ++i_;
        } else if (!Type(out, depth + 1)) {
          return false;
        }
        out += ']';
        Spaces();
        if (i_ < s_.size() && s_[i_] == ',') {
          ++i_;
          continue;
        }
        if (i_ < s_.size() && s_[i_] == ']') {
          ++i_;
          break;
        }
        return false;
      }
      out += ']';
    }
    // Array suffixes: "[]", "[,]".
    while (i_ < s_.size() && s_[i_] == '[') {
      size_t j = i_ + 1;
      while (j < s_.size() && s_[j] == ',') ++j;
      if (j >= s_.size() || s_[j] != ']') return false;
      out.append(s_.substr(i_, j + 1 - i_));
      i_ = j + 1;
    }
    return true;
  }

  std::string_view s_;
  size_t i_ = 0;
};

}  // namespace

std::string NormalizeTypeName(std::string_view name) {
  std::string out;
  // On failure out may hold a partial name, so the input is returned instead.
  if (!TypeNameParser(name).Parse(out)) return std::string(name);
  return out;
}

}  // namespace Quarrow::SaveFormat
