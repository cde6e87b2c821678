/*
 * Keeps the shared journal in a function-local static, built on first use, and filters copies of
 * it by dropping entries that contain a given text.
 */
#include "core_test_components.h"

namespace core_test {

ENGINE_REGISTER_TYPE(Recorder, "Recorder");

std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

std::vector<std::string> JournalWithout(std::initializer_list<const char*> kinds) {
  std::vector<std::string> out;
  for (const auto& e : Journal()) {
    bool skip = false;
    for (const char* k : kinds) skip |= e.find(k) != std::string::npos;
    if (!skip) out.push_back(e);
  }
  return out;
}

}  // namespace core_test
