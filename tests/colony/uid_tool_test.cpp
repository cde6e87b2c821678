/*
 * Checks the tool that fills in the UniqueID entries of a scene file on disk. Each test writes a
 * scene into temporary content, runs GenerateSceneUids on its path, and then reads the file back
 * to see what was changed and what was kept. Templates matter too, since an instance can inherit
 * its UniqueID from one. The remaining tests cover the JSON layout the tool writes, the files it
 * refuses, and the same work started through the "tools" command.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "colony/core/SceneUidTool.h"
#include "engine/app/Commands.h"
#include "engine/platform/Files.h"
#include "support/temp_content.h"

using engine::Json;

namespace {

// Holds one scene in its own temporary content. Text and Parsed read the disk on each call, so
// they show what the tool left there and not the text passed in. A file that can't be read gives
// an empty Text.
struct SceneFile {
  testing_support::TempContent content;
  std::string path;
  explicit SceneFile(const std::string& text) {
    content.Write("scenes/Test.json", text);
    path = content.root() + "/scenes/Test.json";
  }
  std::string Text() const { return engine::ReadFile(path).value_or(""); }
  Json Parsed() const { return Json::parse(Text()); }
};

// Covers the cases side by side: an id to keep (A), a repeat (B), a missing uid with a prefix (C),
// an empty one on a child (Knob), no UniqueID at all (Plain), one inherited from a template (Crate
// 1), and one that overrides the template's prefix (Crate 2).
const char* kScene = R"({
  "scene": "Test",
  "objects": [
    { "name": "A", "position": [1, 2, 3], "components": [ { "@type": "UniqueID", "uid": "x" }, { "@type": "Spinner", "degrees_per_second": 90 } ] },
    { "name": "B", "components": [ { "@type": "UniqueID", "uid": "x" } ] },
    { "name": "C", "components": [ { "@type": "UniqueID", "uid_prefix": "door_" } ],
      "children": [ { "name": "Knob", "components": [ { "@type": "UniqueID", "uid": "" } ] } ] },
    { "name": "Plain" },
    { "template": "Crate", "name": "Crate 1" },
    { "template": "Crate", "name": "Crate 2", "components": [ { "@type": "UniqueID", "uid_prefix": "big_" } ] }
  ]
})";

// The template gives a prefix but no uid, so each instance needs an id of its own.
const char* kCrate = R"({ "name": "Crate", "components": [ { "@type": "UniqueID", "uid_prefix": "crate_" } ] })";

}  // namespace

TEST(GenerateUidsTool, FillsEmptyAndRepeatedIdsAndKeepsEverythingElse) {
  SceneFile scene(kScene);
  scene.content.Write("templates/Crate.json", kCrate);
  const Json before = Json::parse(kScene);

  const Quarrow::SceneUidResult r = Quarrow::GenerateSceneUids(scene.path);
  ASSERT_TRUE(r.ok) << r.error;
  // The scene has seven objects counting Knob, but only those with a UniqueID are counted, so
  // Plain is left out.
  EXPECT_EQ(r.objects, 6);
  // All but A's: B, C, Knob and both crates.
  EXPECT_EQ(r.generated, 5);

  const Json after = scene.Parsed();
  const Json& o = after["objects"];
  EXPECT_EQ(o[0]["components"][0]["uid"], "x");
  EXPECT_EQ(o[0]["components"][1], before["objects"][0]["components"][1]);  // other components untouched
  EXPECT_EQ(o[0]["position"], before["objects"][0]["position"]);
  const std::string b = o[1]["components"][0]["uid"];
  const std::string c = o[2]["components"][0]["uid"];
  const std::string knob = o[2]["children"][0]["components"][0]["uid"];
  EXPECT_NE(b, "x");
  EXPECT_EQ(c.rfind("door_", 0), 0u);
  EXPECT_FALSE(knob.empty());
  EXPECT_FALSE(o[3].contains("components"));
  // A template instance that only inherits its UniqueID gets one entry of its own, holding the id.
  ASSERT_TRUE(o[4].contains("components"));
  EXPECT_EQ(o[4]["components"][0]["@type"], "UniqueID");
  const std::string crate1 = o[4]["components"][0]["uid"];
  const std::string crate2 = o[5]["components"][0]["uid"];
  EXPECT_EQ(crate1.rfind("crate_", 0), 0u);
  EXPECT_EQ(crate2.rfind("big_", 0), 0u);  // the instance's prefix wins
  // The uid is added to the instance's existing entry, beside the prefix it already had.
  EXPECT_EQ(o[5]["components"][0]["uid_prefix"], "big_");
  const std::set<std::string> all = {"x", b, c, knob, crate1, crate2};
  EXPECT_EQ(all.size(), 6u);

  // Keys stay in their order.
  std::string keys;
  // Sorted keys would give "components name position", so this order shows that the file's own
  // order survives parsing and writing.
  for (auto it = o[0].begin(); it != o[0].end(); ++it) keys += it.key() + " ";
  EXPECT_EQ(keys, "name position components ");
}

// After the first run every id is filled and distinct, so the second finds nothing to generate.
// The text must then match exactly, which also requires the writer to reproduce its own layout.
TEST(GenerateUidsTool, WritesReadableJsonAndASecondRunChangesNothing) {
  SceneFile scene(kScene);
  scene.content.Write("templates/Crate.json", kCrate);
  ASSERT_TRUE(Quarrow::GenerateSceneUids(scene.path).ok);
  const std::string text = scene.Text();
  EXPECT_EQ(text.rfind("{\n  \"scene\": \"Test\",\n  \"objects\": [\n    {\n      \"name\": \"A\",\n", 0), 0u) << text;
  // An array of plain numbers stays on one line, although objects are spread over several.
  EXPECT_NE(text.find("\"position\": [1, 2, 3]"), std::string::npos) << text;
  EXPECT_EQ(text.back(), '\n');

  const Quarrow::SceneUidResult again = Quarrow::GenerateSceneUids(scene.path);
  ASSERT_TRUE(again.ok);
  EXPECT_EQ(again.generated, 0);
  EXPECT_EQ(scene.Text(), text);
}

TEST(GenerateUidsTool, ReadableJsonLayout) {
  const Json v = Json::parse(R"({"a": [], "b": {}, "c": [1, "two", true, null], "d": [{"e": 1.5}], "f": "\u00e9\"q"})");
  EXPECT_EQ(Quarrow::ReadableJson(v),
            "{\n"
            "  \"a\": [],\n"
            "  \"b\": {},\n"
            "  \"c\": [1, \"two\", true, null],\n"
            "  \"d\": [\n"
            "    {\n"
            "      \"e\": 1.5\n"
            "    }\n"
            "  ],\n"
            "  \"f\": \"\xC3\xA9\\\"q\"\n"
            "}\n");
}

// Each refusal must set ok to false and leave the file's text exactly as it was.
TEST(GenerateUidsTool, BadFilesAreLeftAlone) {
  SceneFile broken("{ \"objects\": [ ");
  const Quarrow::SceneUidResult r = Quarrow::GenerateSceneUids(broken.path);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("not valid JSON"), std::string::npos);
  EXPECT_EQ(broken.Text(), "{ \"objects\": [ ");

  // 300 nested arrays are well-formed JSON, so it is the depth limit that rejects this file and
  // not a syntax error.
  const std::string deep = "{ \"objects\": " + std::string(300, '[') + std::string(300, ']') + " }";
  SceneFile too_deep(deep);
  const Quarrow::SceneUidResult d = Quarrow::GenerateSceneUids(too_deep.path);
  EXPECT_FALSE(d.ok);
  EXPECT_NE(d.error.find("nested deeper than"), std::string::npos) << d.error;
  EXPECT_EQ(too_deep.Text(), deep);

  // This parses, but has no "objects" list to work on.
  SceneFile not_a_scene(R"({ "name": "Lonely" })");
  EXPECT_FALSE(Quarrow::GenerateSceneUids(not_a_scene.path).ok);
  EXPECT_EQ(not_a_scene.Text(), R"({ "name": "Lonely" })");

  EXPECT_FALSE(Quarrow::GenerateSceneUids(broken.content.root() + "/no_such.json").ok);
}

TEST(GenerateUidsTool, RunsAsTheToolsCommand) {
  SceneFile scene(R"({ "objects": [ { "name": "A", "components": [ { "@type": "UniqueID" } ] } ] })");
  const engine::Command* tools = engine::FindCommand("tools");
  ASSERT_NE(tools, nullptr);
  // The arguments start after the word "tools": first the tool's name, then its own arguments.
  // Zero means success, and a missing path, an unknown tool or an empty list each give a nonzero
  // code.
  EXPECT_EQ(tools->run({"generate-uids", scene.path}), 0);
  const std::string uid = scene.Parsed()["objects"][0]["components"][0]["uid"];
  // There is no prefix here, so the whole uid is drawn and has at least 11 letters.
  EXPECT_GE(uid.size(), 11u);
  EXPECT_NE(tools->run({"generate-uids"}), 0);
  EXPECT_NE(tools->run({"no-such-tool"}), 0);
  EXPECT_NE(tools->run({}), 0);
}
