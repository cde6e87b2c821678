// The content check: the packaged content has no problem at all, and each kind of fault a content
// author makes is reported, naming its file.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "colony/sim/ContentCheck.h"
#include "engine/content/Content.h"
#include "support/temp_content.h"

using Quarrow::CheckContent;
using Quarrow::ContentCheckResult;

namespace {

// Ends each problem with a newline, so that the whole list can be printed when a check fails or
// searched as one text.
std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

}  // namespace

// The lower limits keep the test from passing on content that was not found, which would have no
// problems either. They are minimums, so adding content does not break them.
TEST(ContentCheck, PackagedContentIsClean) {
  ContentCheckResult result = CheckContent();
  EXPECT_TRUE(result.problems.empty()) << Joined(result.problems);
  EXPECT_GE(result.assets, 60);
  EXPECT_GE(result.templates, 20);
  EXPECT_GE(result.scenes, 10);
}

TEST(ContentCheck, ReportsEveryKindOfFaultWithItsFile) {
  // While this object lives, the check reads the content written here in place of the packaged
  // one.
  testing_support::TempContent content;
  // The template Zone exists below, so the reference to it holds even though that file has a fault
  // of its own; Nope exists nowhere.
  content.Write("assets/colony/AssetData.json",
                R"({ "@type": "AssetData", "zone_template": "Zone", "float_number": "Nope" })");
  // A faultless item that the pile and the bad scene refer to, so that those references add no
  // problem.
  content.Write("assets/items/wood.json", R"({ "@type": "ItemData", "id": "wood", "title": "Wood" })");
  // One fault a file, each of another kind.
  content.Write("assets/items/typo.json", R"({ "@type": "ItemData", "id": "typo", "cargo_sise": 2 })");
  content.Write("assets/items/lost.json",
                R"({ "@type": "ItemData", "id": "lost", "groups": ["groups/missing"] })");
  content.Write("assets/items/bad_value.json",
                R"({ "@type": "ItemData", "id": "bad", "trade_cost": "cheap" })");
  content.Write("assets/items/no_model.json",
                R"({ "@type": "ItemData", "id": "no_model", "template": "Ghost" })");
  content.Write("assets/items/broken.json", R"({ "@type": "ItemData", "id": )");
  content.Write("templates/Zone.json", R"({ "name": "Zone", "components": [ { "@type": "Zonee" } ] })");
  content.Write("templates/Pile.json",
                R"({ "name": "Pile", "components": [ { "@type": "Item", "data": "items/wood" } ] })");
  // Good and Pile have no fault; they are here to show that files in order are not named.
  content.Write("scenes/Good.json", R"({ "scene": "Good", "objects": [ { "template": "Pile" } ] })");
  // Two faults in one file: no template Tree is written here, and colour is not a field of Item.
  // Both have to be reported, so the check may not stop at the first.
  content.Write("scenes/Bad.json", R"({ "scene": "Bad", "objects": [ { "template": "Tree" },
      { "name": "A", "components": [ { "@type": "Item", "data": "items/wood", "quantity": 2, "colour": 1 } ] } ] })");

  ContentCheckResult result = CheckContent();
  const std::string all = Joined(result.problems);
  struct Case {
    const char* file;
    const char* words;
  };
  for (const Case& c : std::vector<Case>{
           {"assets/items/typo.json", "cargo_sise"},
           {"assets/items/lost.json", "groups/missing"},
           {"assets/items/bad_value.json", "trade_cost"},
           {"assets/items/no_model.json", "Ghost"},
           {"assets/items/broken.json", ""},
           {"assets/colony/AssetData.json", "Nope"},
           {"templates/Zone.json", "Zonee"},
           {"scenes/Bad.json", "Tree"},
           {"scenes/Bad.json", "colour"},
       }) {
    // One single line must hold both the file and the word; finding them in two different problems
    // would not do.
    bool found = false;
    for (const std::string& line : result.problems)
      found |= line.find(c.file) != std::string::npos && line.find(c.words) != std::string::npos;
    EXPECT_TRUE(found) << c.file << " / " << c.words << " not among:\n" << all;
  }
  // The search covers the whole line, so the files in order may not turn up in another file's
  // problem either.
  for (const std::string& line : result.problems) {
    EXPECT_EQ(line.find("Good.json"), std::string::npos) << line;
    EXPECT_EQ(line.find("Pile.json"), std::string::npos) << line;
    EXPECT_EQ(line.find("wood.json"), std::string::npos) << line;
  }
  // Files with faults are counted too: Good and Bad are the two scenes, Zone and Pile the two
  // templates.
  EXPECT_EQ(result.scenes, 2);
  EXPECT_EQ(result.templates, 2);
}

// A need drains if its value per hour is below zero, and an item, an action or a hearth can give
// it back. Bread restores hunger and sleep restores energy, but bread's happiness of 0 does not
// count, so mood is reported in both cases. Health has a rate of 0 and needs nothing to restore
// it.
TEST(ContentCheck, ReportsADrainingNeedThatNothingGivesBack) {
  struct Case {
    const char* name;
    bool hearth;
    // Listed in the order in which the check reports them, because the two lists are compared
    // entry by entry.
    std::vector<std::string> unrestored;  // asset files reported
  };
  for (const Case& c : std::vector<Case>{
           {"no hearth", false, {"attributes/cold", "attributes/mood"}},
           {"a hearth in a template", true, {"attributes/mood"}},
       }) {
    SCOPED_TRACE(c.name);
    // New for each case, so the hearth of one cannot give back heat in another.
    testing_support::TempContent content;
    auto asset = [&](const std::string& path, const std::string& json) {
      content.Write("assets/" + path + ".json", json);
    };
    asset("attributes/cold", R"({ "@type": "AttributeData", "type": "Heat", "value_per_hour": -0.5 })");
    asset("attributes/mood", R"({ "@type": "AttributeData", "type": "Happiness", "value_per_hour": -0.4 })");
    asset("attributes/hunger", R"({ "@type": "AttributeData", "type": "Hunger", "value_per_hour": -1 })");
    asset("attributes/energy", R"({ "@type": "AttributeData", "type": "Energy", "value_per_hour": -1 })");
    asset("attributes/health", R"({ "@type": "AttributeData", "type": "Health", "value_per_hour": 0 })");
    asset("items/bread", R"({ "@type": "ItemUseData", "id": "bread", "hunger": 10, "happiness": 0 })");
    asset("actions/sleep", R"({ "@type": "ActionSleep", "id": "sleep", "energy_increase": 5 })");
    // The hearth gives 2 heat per hour, which clears the cold although no item or action does.
    if (c.hearth)
      content.Write("templates/Fire.json", R"({ "name": "Fire", "components": [
          { "@type": "Hearth", "attribute": "Heat", "value_per_hour": 2, "radius": 3 } ] })");

    ContentCheckResult result = CheckContent();
    // Keeps only the problems of this kind, so that others found in such a small set of content do
    // not disturb the count.
    std::vector<std::string> reported;
    for (const std::string& line : result.problems)
      if (line.find("gives it back") != std::string::npos) reported.push_back(line);
    // Has to stop the test on a mismatch, because the loop below uses the index of one list for
    // the other.
    ASSERT_EQ(reported.size(), c.unrestored.size()) << Joined(result.problems);
    for (size_t i = 0; i < reported.size(); ++i)
      EXPECT_NE(reported[i].find("assets/" + c.unrestored[i] + ".json"), std::string::npos) << reported[i];
  }
}

// Every walk over a document recurses once per level, so one nested beyond the limit is refused
// before it is parsed: a problem of its file, never a crash of the check.
TEST(ContentCheck, AFileNestedTooDeepIsAProblemOfItsFile) {
  testing_support::TempContent content;
  // The brackets are balanced, so the depth of 30000 is the only thing wrong with the text.
  const std::string deep = std::string(30000, '[') + std::string(30000, ']');
  content.Write("assets/items/deep.json", R"({ "@type": "ItemData", "id": "deep", "groups": )" + deep + " }");
  content.Write("templates/Deep.json", R"({ "name": "Deep", "children": )" + deep + " }");
  content.Write("scenes/Deep.json", R"({ "scene": "Deep", "objects": )" + deep + " }");

  ContentCheckResult result = CheckContent();
  for (const char* file : {"assets/items/deep.json", "templates/Deep.json", "scenes/Deep.json"}) {
    bool found = false;
    // A search from the end limited to position 0 asks whether the line starts with this text, so
    // the problem must open with its own file. The column is left open.
    for (const std::string& line : result.problems)
      found |= line.rfind(std::string(file) + ": JSON nested deeper than 256 levels at line 1, column ", 0) == 0;
    EXPECT_TRUE(found) << file << " not among:\n" << Joined(result.problems);
  }
}

// References are found by the type of the field, whatever it is called and however deep it lies,
// in a copy of the game's own content with a few broken.
TEST(ContentCheck, FindsEveryKindOfReferenceByTheFieldsType) {
  // Read before the temporary content exists, because from then on the root is the temporary one.
  const std::string packaged = engine::Content::Root();
  testing_support::TempContent content;
  content.CopyFrom(packaged);
  // This reads the copy. Only one field is changed and the rest written back as it was, so the
  // rifle adds exactly one problem.
  std::optional<std::string> rifle = engine::Content::ReadFile("assets/items/rifle.json");
  ASSERT_TRUE(rifle);
  engine::Json json = engine::Json::parse(*rifle);
  json["projectile_default"] = "NoShot";
  content.Write("assets/items/rifle.json", json.dump(2));
  // Holds six broken references at different depths: in a nested list, in an item written inline
  // instead of named by path, and in a child object. The references to wood and Tree are good and
  // must stay unreported.
  content.Write("templates/Probe.json", R"({ "name": "Probe", "components": [
      { "@type": "Destructible", "hp_bar": "NoBar",
        "loots": [ { "@type": "LootData", "items": [ { "item": "items/no_loot", "probability": 1 } ] } ] },
      { "@type": "Gatherable", "item": "items/wood", "harvest_audio": "no_hit" },
      { "@type": "Factory", "items": [ "items/wood", "items/no_plank" ],
        "default_item": { "@type": "ItemEquipData", "id": "inline", "equip_template": "Tree", "projectile_default": "NoInlineShot" } } ],
    "children": [ { "name": "Bar", "components": [ { "@type": "ProgressBar", "fill": "Nowhere" } ] } ] })");
  // Places the faulty template in a scene, which must not make its problems appear a second time.
  content.Write("scenes/Probe.json", R"({ "scene": "Probe", "objects": [ { "template": "Probe" } ] })");

  ContentCheckResult result = CheckContent();
  const std::string all = Joined(result.problems);
  // The path after the file counts from zero: /components/2/items/1 is the second item of the
  // third component. The rifle's fault and the probe's six make the seven problems expected at the
  // end.
  for (const char* line : {
           R"(assets/items/rifle.json at /projectile_default: no template "NoShot")",
           R"(templates/Probe.json at /components/0/hp_bar: no template "NoBar")",
           R"(templates/Probe.json at /components/0/loots/0/items/0/item: no asset "items/no_loot")",
           R"(templates/Probe.json at /components/1/harvest_audio: no sound "no_hit" under sounds/)",
           R"(templates/Probe.json at /components/2/items/1: no asset "items/no_plank")",
           R"(templates/Probe.json at /components/2/default_item/projectile_default: no template "NoInlineShot")",
           R"(templates/Probe.json at /children/0/components/0/fill: no object at "Nowhere")",
       })
    EXPECT_NE(all.find(line), std::string::npos) << line << "\nnot among:\n" << all;
  // Each fault once, and nothing of the rest of the game's content.
  EXPECT_EQ(result.problems.size(), 7u) << all;
}
