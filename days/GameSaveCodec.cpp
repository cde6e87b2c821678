/*
 * Turns the text of a save into a record and a record back into text. Reading has two stages: a
 * parser handler builds as much of the JSON tree as the text allows, then the tree's members are
 * copied into the record, with wrong kinds skipped, numbers clamped and each change noted as a
 * problem. Flags beside the record tell which members were really found, and they decide whether a
 * broken text counts as salvaged. Writing clamps a copy of the record and, given such flags,
 * leaves out the members that were not found.
 */
#include "days/GameSaveCodec.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

// Builds the document event by event and keeps what it has when the text breaks off, which the
// library's own tree builder throws away.
class PartialTree {
 public:
  // Looks at the last character that is not blank. The letter e is in the set for exponents but
  // also ends "true" and "false", so this flag counts only together with lastWasNumber_.
  explicit PartialTree(std::string_view text) {
    const size_t last = text.find_last_not_of(" \t\r\n");
    endsInNumber_ = last != std::string_view::npos &&
                    std::string_view("0123456789.eE+-").find(text[last]) != std::string_view::npos;
  }
  Json root;
  std::string error;

  // The parser calls these methods by name, one for each value, key or bracket it meets. Returning
  // true lets it go on; false ends the parse.
  bool null() { return Scalar(nullptr, false); }
  bool boolean(bool v) { return Scalar(v, false); }
  bool number_integer(Json::number_integer_t v) { return Scalar(v, true); }
  bool number_unsigned(Json::number_unsigned_t v) { return Scalar(v, true); }
  bool number_float(Json::number_float_t v, const Json::string_t&) { return Scalar(v, true); }
  bool string(Json::string_t& v) { return Scalar(std::move(v), false); }
  // JSON text has no binary values, but the parser's handler interface requires the method.
  bool binary(Json::binary_t&) { return Scalar(nullptr, false); }
  bool start_object(std::size_t) { return Open(Json::object()); }
  bool start_array(std::size_t) { return Open(Json::array()); }
  // The key waits here until its value arrives. Clearing the number flag protects the member
  // before it: in {"foodCount":4,"waterCount":- the text ends in a number character, but foodCount
  // is complete and must stay.
  bool key(Json::string_t& k) {
    key_ = std::move(k);
    lastWasNumber_ = false;
    return true;
  }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
    error = e.what();
    // "12" cut from "125" reads as a whole number: a number the text ends in is not trusted.
    if (lastWasNumber_ && endsInNumber_ && !open_.empty()) {
      // The innermost open container holds the doubtful number. For {"currentDay":5,"foodCount":12
      // this removes foodCount and keeps currentDay.
      Json& parent = *open_.back();
      if (parent.is_object())
        parent.erase(lastKey_);
      else if (parent.is_array() && !parent.empty())
        parent.erase(parent.size() - 1);
    }
    return false;
  }

 private:
  // Puts a value into the innermost open container, or makes it the root, and returns where it now
  // lives. A key that occurs twice keeps its first position and takes the later value.
  Json* Place(Json value) {
    if (open_.empty()) {
      root = std::move(value);
      return &root;
    }
    Json& parent = *open_.back();
    if (parent.is_object()) {
      lastKey_ = key_;
      Json& slot = parent[key_];
      slot = std::move(value);
      return &slot;
    }
    parent.push_back(std::move(value));
    return &parent.back();
  }
  bool Scalar(Json value, bool number) {
    Place(std::move(value));
    lastWasNumber_ = number;
    return true;
  }
  // Refusing a level ends the parse without a call to parse_error, so the error text is set here.
  // The containers opened so far stay in the tree and can still be read.
  bool Open(Json container) {
    lastWasNumber_ = false;
    if (static_cast<int>(open_.size()) >= GameSaveCodec::kMaxDepth) {
      error = "nested deeper than " + std::to_string(GameSaveCodec::kMaxDepth) + " levels";
      return false;
    }
    open_.push_back(Place(std::move(container)));
    return true;
  }
  bool Close() {
    lastWasNumber_ = false;
    if (!open_.empty()) open_.pop_back();
    return true;
  }

  // These pointers lead into the tree itself, where adding a child may move its siblings. They
  // stay valid because only the innermost container grows: a parent gets its next child after the
  // open one is closed and taken off this list.
  std::vector<Json*> open_;  // the containers not yet closed, outermost first
  // key_ is the key waiting for a value, lastKey_ the key of the member placed last in an object.
  // Only the second names something that can be erased.
  std::string key_, lastKey_;
  bool lastWasNumber_ = false;
  bool endsInNumber_ = false;
};

// Shortens a value for a problem message to at most 40 characters, 37 and three dots. Bytes that
// are not valid UTF-8 are replaced, since dump would otherwise throw on them.
std::string Shown(const Json& v) {
  std::string s = v.dump(-1, ' ', false, Json::error_handler_t::replace);
  if (s.size() > 40) s = s.substr(0, 37) + "...";
  return s;
}

// Whole numbers below 1e15 are shown without decimals, others with up to nine significant digits:
// 250 gives "250" and 0.5 gives "0.5".
std::string ShownNumber(double v) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, std::floor(v) == v && std::fabs(v) < 1e15 ? "%.0f" : "%.9g", v);
  return buffer;
}

// Reads members of one JSON object into a record, noting each one that had to be changed.
class MemberReader {
 public:
  // Keeps references to the object and the problem list, so both must outlive the reader. `where`
  // is the path put before each name, as in "charactersData[1].health: ...".
  MemberReader(const Json& object, std::string where, std::vector<std::string>& problems)
      : object_(object), where_(std::move(where)), problems_(problems) {}

  const Json* Find(const char* name) const {
    auto it = object_.find(name);
    return it == object_.end() ? nullptr : &*it;
  }

  // False when absent or of the wrong kind (then `out` keeps its default); a number outside the
  // range is clamped into it.
  bool Number(const char* name, double low, double high, bool whole, double& out) {
    const Json* v = Find(name);
    if (!v) return false;
    if (!v->is_number()) {
      Problem(name, Shown(*v) + " is not a number, not read");
      return false;
    }
    const double read = v->get<double>();
    // NaN cannot be clamped, so it leaves the value that `out` came in with. Rounding down comes
    // after the clamp: 4.7 read as a whole number becomes 4, and the difference is noted as a
    // problem.
    double kept = std::isnan(read) ? out : std::clamp(read, low, high);
    if (whole) kept = std::floor(kept);
    if (kept != read) Problem(name, Shown(*v) + " is out of range, read as " + ShownNumber(kept));
    out = kept;
    return true;
  }
  // Goes through double so that the range is applied before the cast. A value such as 5000000000
  // is first brought down to `high`; cast directly to a 32-bit integer it would not fit.
  template <class Int>
  bool Integer(const char* name, Int low, Int high, Int& out) {
    double d = out;
    if (!Number(name, low, high, true, d)) return false;
    out = static_cast<Int>(d);
    return true;
  }
  bool Float(const char* name, float& out) {
    double d = out;
    if (!Number(name, CharacterData::kMinValue, CharacterData::kMaxValue, false, d)) return false;
    out = static_cast<float>(d);
    return true;
  }
  // Only true and false are taken; a 1 or a "true" in quotes is noted and leaves the default. An
  // absent flag is not noted.
  bool Flag(const char* name, bool& out) {
    const Json* v = Find(name);
    if (!v) return false;
    if (v->is_boolean()) {
      out = v->get<bool>();
      return true;
    }
    Problem(name, Shown(*v) + " is not true or false, not read");
    return false;
  }
  bool Text(const char* name, std::string& out) {
    const Json* v = Find(name);
    if (!v) return false;
    if (v->is_string()) {
      out = v->get<std::string>();
      return true;
    }
    Problem(name, Shown(*v) + " is not a text, not read");
    return false;
  }
  void Problem(const std::string& name, const std::string& what) { problems_.push_back(where_ + name + ": " + what); }

 private:
  const Json& object_;
  std::string where_;
  std::vector<std::string>& problems_;
};

// Fields that are missing or of the wrong kind keep the defaults of CharacterData. An entry that
// is no object still yields a member, so the entries after it keep their positions in the list.
CharacterData ReadMember(const Json& entry, size_t index, std::vector<std::string>& problems) {
  CharacterData c;
  const std::string where = "charactersData[" + std::to_string(index) + "].";
  if (!entry.is_object()) {
    problems.push_back("charactersData[" + std::to_string(index) + "]: " + Shown(entry) +
                       " is not a family member, read as a healthy one");
    return c;
  }
  MemberReader m(entry, where, problems);
  m.Text("characterName", c.characterName);
  m.Float("health", c.health);
  m.Float("hunger", c.hunger);
  m.Float("thirst", c.thirst);
  m.Flag("isSick", c.isSick);
  m.Flag("isDead", c.isDead);
  m.Flag("isInExpedition", c.isInExpedition);
  return c;
}

// For the list and the scenario, the presence flag says that the key is there; for the numbers and
// the result text, that a value was read.
void ReadRecord(const Json& root, GameSaveReading& r) {
  GameData& d = r.data;
  GameSavePresence& p = r.present;
  MemberReader m(root, "", r.problems);
  p.currentDay = m.Integer("currentDay", GameData::kFirstDay, GameData::kLastDay, d.currentDay);
  if (const Json* list = m.Find("charactersData")) {
    p.charactersData = true;
    if (list->is_array()) {
      for (size_t i = 0; i < list->size(); ++i) d.charactersData.push_back(ReadMember((*list)[i], i, r.problems));
    } else {
      m.Problem("charactersData", Shown(*list) + " is not a list, no family member read");
    }
  }
  if (const Json* scenario = m.Find("scenarioData")) {
    p.scenarioData = true;
    if (scenario->is_object()) {
      MemberReader s(*scenario, "scenarioData.", r.problems);
      // The scenario's day is used only when the main one was not read: 5 and 7 give 5, a missing
      // main day and 7 give 7.
      int32_t day = d.currentDay;
      // The day is written twice: either one stands in for the other.
      if (s.Integer("currentDay", GameData::kFirstDay, GameData::kLastDay, day) && !p.currentDay) {
        d.currentDay = day;
        p.currentDay = true;
      }
      p.resultText = s.Text("resultText", d.scenarioData.resultText);
    } else {
      m.Problem("scenarioData", Shown(*scenario) + " is not an object, read as none");
    }
  }
  // Set after both days have been looked at, so the record leaves here with the same day in both
  // places.
  d.scenarioData.currentDay = d.currentDay;
  p.foodCount = m.Integer("foodCount", 0, GameData::kMaxCount, d.foodCount);
  p.waterCount = m.Integer("waterCount", 0, GameData::kMaxCount, d.waterCount);
  p.firstAidCount = m.Integer("firstAidCount", 0, GameData::kMaxFirstAid, d.firstAidCount);
}

// resultText is not asked for, because it is set only where scenarioData is set too.
bool AnyPresent(const GameSavePresence& p) {
  return p.currentDay || p.charactersData || p.scenarioData || p.foodCount || p.waterCount || p.firstAidCount;
}

// A value outside the range moves to the nearer end, so 130 in a range of 0 to 100 is kept as 100;
// only NaN takes the fallback. Without a problem list the change is made silently.
template <class T>
T InRange(T v, T low, T high, T fallback, const std::string& name, std::vector<std::string>* problems) {
  T kept = v != v ? fallback : std::clamp(v, low, high);  // NaN has no place in a range
  if (problems && !(kept == v)) problems->push_back(name + ": " + ShownNumber(v) + " kept as " + ShownNumber(kept));
  return kept;
}

}  // namespace

GameSaveReading GameSaveCodec::Read(std::string_view text) {
  GameSaveReading r;
  PartialTree tree(text);
  // Strict parsing makes anything after the closing bracket an error, yet the object before it is
  // already in the tree and is still read below.
  const bool whole = Json::sax_parse(text, &tree, Json::input_format_t::json, /*strict=*/true);
  // Covers empty text and a root of another kind as well as broken text. A broken text passes if
  // its outermost object was opened, and goes on to be salvaged.
  if (!tree.root.is_object()) {
    r.error = whole ? "not an object" : (tree.error.empty() ? "not JSON" : tree.error);
    return r;
  }
  ReadRecord(tree.root, r);
  if (whole) {
    r.outcome = GameSaveReading::Outcome::Read;
  } else {
    r.error = tree.error.empty() ? "not JSON" : tree.error;
    // Salvaged needs at least one known member. A text cut right after its first bracket has an
    // object as root but nothing in it, and counts as unreadable.
    r.outcome = AnyPresent(r.present) ? GameSaveReading::Outcome::Salvaged : GameSaveReading::Outcome::Unreadable;
  }
  return r;
}

// Applies the limits to a record that did not come through the reader, where a float may also be
// NaN.
void GameSaveCodec::KeepInRange(GameData& d, std::vector<std::string>* problems) {
  d.currentDay = InRange(d.currentDay, GameData::kFirstDay, GameData::kLastDay, GameData::kFirstDay, "currentDay",
                         problems);
  d.scenarioData.currentDay = InRange(d.scenarioData.currentDay, GameData::kFirstDay, GameData::kLastDay,
                                      d.currentDay, "scenarioData.currentDay", problems);
  d.foodCount = InRange(d.foodCount, 0, GameData::kMaxCount, 0, "foodCount", problems);
  d.waterCount = InRange(d.waterCount, 0, GameData::kMaxCount, 0, "waterCount", problems);
  d.firstAidCount = InRange(d.firstAidCount, 0, GameData::kMaxFirstAid, 0, "firstAidCount", problems);
  // A fresh member supplies the fallbacks, so a NaN health becomes the starting health. JSON has
  // no NaN, and the library would write it as null.
  const CharacterData start;
  for (size_t i = 0; i < d.charactersData.size(); ++i) {
    CharacterData& c = d.charactersData[i];
    const std::string where = "charactersData[" + std::to_string(i) + "].";
    c.health = InRange(c.health, CharacterData::kMinValue, CharacterData::kMaxValue, start.health, where + "health",
                       problems);
    c.hunger = InRange(c.hunger, CharacterData::kMinValue, CharacterData::kMaxValue, start.hunger, where + "hunger",
                       problems);
    c.thirst = InRange(c.thirst, CharacterData::kMinValue, CharacterData::kMaxValue, start.thirst, where + "thirst",
                       problems);
  }
}

// Clamps a copy, so the caller's record stays as it is. Without `present` all members are written;
// with it, a member that was not found stays absent instead of being written as a default that
// looks like a real value.
std::string GameSaveCodec::Write(const GameData& data, const GameSavePresence* present) {
  GameData d = data;
  KeepInRange(d);
  GameSavePresence all{true, true, true, true, true, true, true};
  const GameSavePresence& p = present ? *present : all;
  Json o = Json::object();
  if (p.currentDay) o["currentDay"] = d.currentDay;
  if (p.charactersData) {
    Json list = Json::array();
    // Braced pairs that each start with a text become one JSON object, so this appends one entry
    // per member in the order of the list.
    for (const CharacterData& c : d.charactersData)
      list.push_back({{"characterName", c.characterName},
                      {"health", c.health},
                      {"hunger", c.hunger},
                      {"thirst", c.thirst},
                      {"isSick", c.isSick},
                      {"isDead", c.isDead},
                      {"isInExpedition", c.isInExpedition}});
    o["charactersData"] = std::move(list);
  }
  // The scenario's day is written from the main day and not from its own copy, so the text never
  // holds two different days.
  if (p.scenarioData) {
    Json scenario = Json::object();
    // Only a day that was read: the scenario's copy would stand in for a missing one.
    if (p.currentDay) scenario["currentDay"] = d.currentDay;
    if (p.resultText) scenario["resultText"] = d.scenarioData.resultText;
    o["scenarioData"] = std::move(scenario);
  }
  if (p.foodCount) o["foodCount"] = d.foodCount;
  if (p.waterCount) o["waterCount"] = d.waterCount;
  if (p.firstAidCount) o["firstAidCount"] = d.firstAidCount;
  // A result text is the label's: its bytes are not checked, and bad ones must not stop the save.
  return o.dump(-1, ' ', false, Json::error_handler_t::replace);
}
