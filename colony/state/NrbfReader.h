#pragma once
// Reads one binary object-graph stream into a graph. The bytes are outside input (a save file
// may be damaged or made by hand), so everything is checked before it is used: every length and
// count against the bytes left, object ids unique and every reference resolved, nesting depth
// and the total number of array elements bounded, class names passed through a filter.
//
// Accepted: any well-formed stream, typed or untyped class records, metadata reused by id,
// library records anywhere before their first use, references to objects written later, null
// runs in arrays, objects in any order, bytes after the message end (ignored).
#include <functional>
#include <string>
#include <string_view>

#include "colony/state/NrbfModel.h"

namespace Quarrow::Nrbf {

struct ReadOptions {
  // Called with the full name of every class that has an object in the stream; false rejects it.
  // Unset accepts every class.
  std::function<bool(std::string_view class_name)> accept_class;
  // Deepest nesting of records inside records (inline values, inline arrays).
  int max_depth = 64;
};

// Throws Error with the reason when the stream is not well formed or breaks a limit.
Graph Read(std::string_view bytes, const ReadOptions& options = {});

}  // namespace Quarrow::Nrbf
