// Any bytes into the stream reader: it must either give a graph whose references all resolve
// or refuse with an error, within bounded memory.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "colony/state/NrbfReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace Quarrow::Nrbf;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  try {
    Graph g = Read(bytes);
    const int32_t count = static_cast<int32_t>(g.objects.size());
    if (g.root < 0 || g.root >= count) std::abort();
    for (const Object& o : g.objects) {
      if (o.kind == Object::Kind::Class && (!o.cls || o.values.size() != o.cls->member_names.size())) std::abort();
      for (const Value& v : o.values)
        if (v.kind == Value::Kind::Object && (v.object < 0 || v.object >= count)) std::abort();
    }
  } catch (const Error&) {
  }
  return 0;
}
