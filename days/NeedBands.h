#pragma once
// The bands of a family member's hunger or thirst (0..100, 100 = fed / not thirsty), bounds
// inclusive: the status word, the health change of a new day and the panel colour. A value between
// two bands (75.5) matches none: the word stays as it was and the day's change is 0; the game's
// whole-number steps never make one.
#include <optional>
#include <string>

struct NeedBand {
  const char* hungerStatus;
  const char* thirstStatus;
  float dailyHealthChange;
};

inline std::optional<NeedBand> NeedBandOf(float v) {
  if (v >= 76 && v <= 100) return NeedBand{"Great", "Great", 10};
  if (v >= 51 && v <= 75) return NeedBand{"OK", "OK", 8};
  if (v >= 26 && v <= 50) return NeedBand{"Hungry", "Thirsty", -5};
  if (v >= 0 && v <= 25) return NeedBand{"Dies", "Dies", -7};
  return std::nullopt;
}

// Any value from 51 up is green; a value strictly between 50 and 51 or 25 and 26 has no colour.
inline std::string NeedColour(float v) {
  if (v >= 51) return "#00FF00";
  if (v >= 26 && v <= 50) return "#FFA500";
  if (v >= 0 && v <= 25) return "#FF0000";
  return "";
}
