#pragma once
// A sound: a WAV file from content/sounds/<name>.wav (PCM, 8 or 16 bits, any rate, mono or
// stereo), loaded once by name and shared. Content fields of type std::shared_ptr<AudioClip>
// are written as the clip's name ("click"); null for none.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Reflection.h"

namespace engine {

class AudioClip {
 public:
  std::string name;
  int frequency = 0;   // samples a second
  int channels = 0;
  int bits = 0;
  size_t frames = 0;   // samples per channel
  float length = 0;    // seconds
  std::string bytes;   // the whole file, for the mixer to decode

  // Shared and cached; nullptr (logged once) when missing or unreadable.
  static std::shared_ptr<AudioClip> Load(const std::string& name);
  // A clip made in code: `seconds` of silence, for tests.
  static std::shared_ptr<AudioClip> Silent(const std::string& name, float seconds, int frequency = 22050);
  // Reads the header and size of a WAV file; false with `error` when it is not one we play.
  static bool ParseWav(std::string_view bytes, AudioClip& out, std::string& error);
};

template <>
struct FieldCodec<std::shared_ptr<AudioClip>> {
  static void Read(std::shared_ptr<AudioClip>& out, const Json& v, LoadContext& ctx, const std::string& p) {
    if (v.is_null()) {
      out.reset();
    } else if (v.is_string()) {
      out = AudioClip::Load(v.get<std::string>());
      if (!out) ctx.Problem(p, "no sound \"" + v.get<std::string>() + "\" under sounds/");
    } else {
      ctx.Problem(p, "expected a sound name, got " + JsonTypeName(v));
    }
  }
  static Json Write(const std::shared_ptr<AudioClip>& c) { return c ? Json(c->name) : Json(nullptr); }
};

template <>
struct FieldRefs<std::shared_ptr<AudioClip>> {
  static void Visit(const Json& v, const std::string& p, const ReferenceVisitor& visit) {
    if (v.is_string() && !v.get<std::string>().empty()) visit({"sound", v.get<std::string>(), p});
  }
};

}  // namespace engine
