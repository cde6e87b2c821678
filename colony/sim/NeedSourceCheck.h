#pragma once
// Part of the content check: a need that drains (a negative `value_per_hour`) must have something
// in the content that gives it back, or a colony left alone reaches zero there and, as a need at
// zero stops every work, never works again. Sources: a consumable item that adds it, a sleep
// action that restores it, a Hearth in a template that gives it.
#include <string>
#include <vector>

namespace Quarrow {

// One line per draining need without a source, naming its asset. Reads the loaded content
// registries and the templates of engine::Content::Root().
std::vector<std::string> CheckNeedSources();

}  // namespace Quarrow
