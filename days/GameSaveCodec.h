#pragma once
// The bunker-days save as JSON text (GameSaveRecord.h), read member by member so that one bad
// value costs that value only. Links nothing of the engine, so the reader can be fuzzed alone.
//
// Reading: every number is kept in its range (GameData, CharacterData): a number outside it is
// clamped; a value of the wrong kind (a string for a number, null, an object) is not read. Each
// such value gives one line in `problems`. Only the members read are applied (`present`), so a
// save whose food count does not read leaves the food on the shelves as it is; a family member's
// value that does not read is the member's authored start (CharacterData's defaults).
// Text that is not one whole JSON object (cut short, garbage) is read as far as it goes: the
// members before the break are kept (a number right at the break may itself be cut, so it is not),
// and the reading says `Salvaged`.
//
// Writing puts every number in its range first, so what is written always reads back.
#include <string>
#include <string_view>
#include <vector>

#include "days/GameSaveRecord.h"

// The members of the record that the text held (for a member, its entry).
struct GameSavePresence {
  bool currentDay = false;
  bool charactersData = false;
  bool scenarioData = false;
  bool resultText = false;
  bool foodCount = false;
  bool waterCount = false;
  bool firstAidCount = false;
};

struct GameSaveReading {
  enum class Outcome {
    Read,        // one whole JSON object
    Salvaged,    // not whole; `data` holds the members read before the break
    Unreadable,  // nothing of the record could be read
  };
  Outcome outcome = Outcome::Unreadable;
  GameData data;
  GameSavePresence present;
  std::vector<std::string> problems;  // "foodCount: 2147483648 is out of range, read as 2147483647"
  std::string error;                  // why the text is not one whole JSON object
};

class GameSaveCodec {
 public:
  // Containers nested deeper are not the game's (its record is three levels deep).
  static constexpr int kMaxDepth = 32;

  static GameSaveReading Read(std::string_view text);
  // Every member, or only those `present` names (a salvaged save written back as it was read).
  static std::string Write(const GameData& data, const GameSavePresence* present = nullptr);
  // Puts every number of `data` in its range; one line in `problems` per value changed.
  static void KeepInRange(GameData& data, std::vector<std::string>* problems = nullptr);
};
