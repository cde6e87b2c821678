#pragma once
// Writes a graph as one complete binary object-graph stream: header, library records, typed class
// records (metadata written once per class and reused by id afterwards), strings written once and
// referenced after, arrays with runs of nulls folded, message end.
//
// Objects marked inline_value are written inside the member that holds them, under a negative
// id; every other class or array object is referenced from its members and written afterwards
// at the top level, in the order first met (breadth first), the root first.
#include <string>

#include "colony/state/NrbfModel.h"

namespace Quarrow::Nrbf {

// Throws Error when the graph is inconsistent (a value that does not match its member's type,
// a reference out of range, array lengths that do not match the elements, inline values that
// contain themselves).
std::string Write(const Graph& graph);

}  // namespace Quarrow::Nrbf
