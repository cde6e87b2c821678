// Content files: every field kind, shared assets, template instances, and bad content that logs
// with the file and the JSON location while the rest still loads.
#include <gtest/gtest.h>

#include "core_test_components.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "support/temp_content.h"

namespace content_test {

enum class Mood { Calm, Angry, Sleepy };

// A plain record with no engine base class. Describe alone lets it be read and written, both
// inside a component and on its own through ToJson and FromJson.
struct Entry {
  std::string id;
  int amount = 0;
  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    // The order of these calls is the order of the keys in written JSON, which the record test
    // compares as exact text.
    t.Field("id", &Entry::id);
    t.Field("amount", &Entry::amount);
  }
};

// An asset that can point to another of its own kind. In JSON grows_into is an asset path, and
// loading it yields the shared object for that path.
class Fruit : public engine::Asset {
 public:
  std::string title;
  std::shared_ptr<Fruit> grows_into;
  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Asset::Describe(t);
    t.Field("title", &Fruit::title);
    t.Field("grows_into", &Fruit::grows_into);
  }
};

// Holds one field for each kind of value the loader is tested with. The initial values matter: the
// bad-content test reads them back to show that a rejected value leaves its field untouched.
class Everything : public engine::Component {
 public:
  int count = 1;
  float speed = 1;
  bool flag = false;
  std::string text;
  Mood mood = Mood::Calm;
  glm::vec3 offset{0};
  engine::Color tint;
  std::vector<Entry> entries;
  std::map<std::string, int> table;
  std::shared_ptr<Fruit> fruit;
  engine::Ref<engine::GameObject> other;
  engine::Ref<core_test::Recorder> recorder;
  engine::TemplateRef spawn;
  engine::CallbackList<> on_event;
  // Neither the default count of 1 nor the authored 7, so the check can tell whether OnCreate ran
  // at all and whether it saw loaded data.
  int seen_count_at_create = -1;

  void OnCreate() override { seen_count_at_create = count; }

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    // The base class describes its own fields first; without this call they would be missing from
    // the type's description.
    engine::Component::Describe(t);
    t.Field("count", &Everything::count);
    t.Field("speed", &Everything::speed);
    t.Field("flag", &Everything::flag);
    t.Field("text", &Everything::text);
    t.Field("mood", &Everything::mood);
    t.Field("offset", &Everything::offset);
    t.Field("tint", &Everything::tint);
    t.Field("entries", &Everything::entries);
    t.Field("table", &Everything::table);
    t.Field("fruit", &Everything::fruit);
    t.Field("other", &Everything::other);
    t.Field("recorder", &Everything::recorder);
    t.Field("spawn", &Everything::spawn);
    t.Field("on_event", &Everything::on_event);
  }
};

// The string is the name that "@type" in content refers to, so it must match the JSON used in the
// tests.
ENGINE_REGISTER_TYPE(Fruit, "Fruit");
ENGINE_REGISTER_TYPE(Everything, "Everything");

}  // namespace content_test

// Ties the spelling in JSON to the enum values. It stands outside content_test because a
// specialisation of an engine template has to be declared in a namespace that encloses engine. A
// word not listed here, such as "Furious", is logged and the field keeps its default.
template <>
struct engine::EnumNames<content_test::Mood> {
  static constexpr std::pair<const char*, content_test::Mood> values[] = {
      {"Calm", content_test::Mood::Calm}, {"Angry", content_test::Mood::Angry}, {"Sleepy", content_test::Mood::Sleepy}};
};

namespace {
using content_test::Everything;
using content_test::Fruit;
using engine::World;

class ContentTest : public ::testing::Test {
 protected:
  // The two fruits grow into each other, so each test starts with a reference cycle on disk that
  // loading must get through without recursing forever.
  void SetUp() override {
    content.Write("assets/fruit/apple.json", R"({ "@type": "Fruit", "title": "Apple", "grows_into": "fruit/tree" })");
    content.Write("assets/fruit/tree.json", R"({ "@type": "Fruit", "title": "Tree", "grows_into": "fruit/apple" })");
  }
  testing_support::TempContent content;
};

TEST_F(ContentTest, EveryFieldKindLoadsAndReferencesResolveAfterTheTree) {
  // Holder comes before Later on purpose. Its references name objects that do not exist yet when
  // its own fields are read, so they can be resolved only once the whole tree is built.
  content.Write("scenes/All.json", R"({ "objects": [
    { "name": "Holder", "layer": "Floor", "position": [1, 2, 3], "rotation": [0, 90, 0],
      "components": [ { "@type": "Everything", "count": 7, "speed": 2.5, "flag": true, "text": "Привет",
        "mood": "Angry", "offset": [1, 0, -1], "tint": "#FF000080",
        "entries": [ {"id": "a", "amount": 2}, {"id": "b"} ], "table": {"x": 1, "y": 2},
        "fruit": "fruit/apple", "other": "Later/Child", "recorder": "Later", "spawn": "Thing",
        "on_event": [ {"target": "Later", "method": "Ping"} ] } ] },
    { "name": "Later", "components": [ {"@type": "Recorder", "label": "later"} ],
      "children": [ { "name": "Child" } ] } ] })");
  engine::LogCapture log;
  World world;
  ASSERT_TRUE(world.LoadSceneNow("All"));
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
  auto* e = world.FindObjectOfType<Everything>();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->seen_count_at_create, 7);  // filled before its creation step
  EXPECT_FLOAT_EQ(e->speed, 2.5f);
  EXPECT_TRUE(e->flag);
  EXPECT_EQ(e->text, "Привет");
  EXPECT_EQ(e->mood, content_test::Mood::Angry);
  EXPECT_EQ(e->offset, glm::vec3(1, 0, -1));
  // The last two hex digits are the alpha: 80 is 128, and 128 / 255 is about 0.502.
  EXPECT_NEAR(e->tint.a, 128 / 255.0f, 1e-6);
  ASSERT_EQ(e->entries.size(), 2u);
  EXPECT_EQ(e->entries[1].id, "b");
  EXPECT_EQ(e->table.at("y"), 2);
  ASSERT_TRUE(e->fruit);
  EXPECT_EQ(e->fruit->title, "Apple");
  // Shared objects, even through a cycle.
  EXPECT_EQ(e->fruit->grows_into->grows_into.get(), e->fruit.get());
  // Loading the path again returns the same object that the field holds, not a second copy.
  EXPECT_EQ(engine::Content::Load<Fruit>("fruit/apple").get(), e->fruit.get());
  EXPECT_EQ(e->other.get(), world.Find("Child"));
  ASSERT_TRUE(e->recorder);
  EXPECT_EQ(e->recorder->label, "later");
  EXPECT_EQ(e->spawn.name, "Thing");
  // The journal is shared by the tests, so it is emptied to leave just what Invoke writes.
  core_test::Journal().clear();
  e->on_event.Invoke();
  EXPECT_EQ(core_test::Journal(), (std::vector<std::string>{"later:ping"}));
  const auto& t = world.Find("Holder")->transform();
  // The authored layer name "Floor" is turned into its number.
  EXPECT_EQ(world.Find("Holder")->layer(), 9);
  EXPECT_NEAR(t.eulerAngles().y, 90, 1e-3);
  // A yaw of 90 degrees turns forward from +z to +x.
  EXPECT_NEAR(t.forward().x, 1, 1e-5);
}

TEST_F(ContentTest, BadFieldsAreLoggedWithFileAndLocationAndTheRestLoads) {
  // Almost every field here is wrong in a different way, with good ones in between, so that one
  // mistake cannot hide another or stop the rest of the scene from loading.
  content.Write("scenes/Bad.json", R"({ "objects": [
    { "name": "Holder", "components": [
      { "@type": "Everything", "count": "seven", "speed": 3, "unknown_field": 1, "mood": "Furious",
        "offset": [1, 2], "other": "Nobody/Here", "fruit": "fruit/missing", "entries": [ {"id": 5} ] },
      { "@type": "NoSuchComponent" },
      { "@type": "Recorder", "label": "still here" } ] },
    { "name": "Fine", "sparkle": true } ] })");
  engine::LogCapture log;
  World world;
  ASSERT_TRUE(world.LoadSceneNow("Bad"));
  auto* e = world.FindObjectOfType<Everything>();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->count, 1);          // mismatch keeps the default
  EXPECT_FLOAT_EQ(e->speed, 3.0f);  // the good fields load
  // An array of the wrong length is rejected whole; the 1 and 2 are not copied into x and y.
  EXPECT_EQ(e->offset, glm::vec3(0));
  EXPECT_FALSE(e->other);
  EXPECT_FALSE(e->fruit);
  // This component follows the unknown type in the same list, so finding it shows that the loader
  // skipped one entry and carried on.
  EXPECT_NE(world.FindObjectOfType<core_test::Recorder>(), nullptr);
  EXPECT_NE(world.Find("Fine"), nullptr);
  // Locations are paths into the JSON with indices from zero, so /objects/0/components/1 is the
  // second component of the first object.
  for (const char* expected :
       {"scenes/Bad.json at /objects/0/components/0/count: expected an integer",
        "scenes/Bad.json at /objects/0/components/0/unknown_field: unknown field",
        "at /objects/0/components/0/mood: unknown value \"Furious\"",
        "at /objects/0/components/0/offset: expected an array of 3 numbers",
        "at /objects/0/components/0/other: no object at \"Nobody/Here\"",
        "at /objects/0/components/0/fruit: asset \"fruit/missing\" could not be loaded",
        "at /objects/0/components/0/entries/0/id: expected a string",
        "at /objects/0/components/1/@type: unknown component type \"NoSuchComponent\"",
        "at /objects/1/sparkle: unknown object key"})
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, expected)) << expected;
}

TEST_F(ContentTest, BrokenSceneFileLogsAndKeepsTheCurrentScene) {
  content.Write("scenes/Good.json", R"({ "objects": [ { "name": "Here" } ] })");
  content.Write("scenes/Broken.json", R"({ "objects": [ { "name": )");
  engine::LogCapture log;
  World world;
  ASSERT_TRUE(world.LoadSceneNow("Good"));
  world.LoadScene("Broken");
  // LoadScene is only a request, so a frame is run to give the load its chance to happen and fail
  // before the checks.
  world.Step(0.02f);
  EXPECT_EQ(world.activeSceneName(), "Good");
  EXPECT_NE(world.Find("Here"), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "scenes/Broken.json: not valid JSON"));
}

// A hundred thousand levels would overflow the stack in any walk over the document; such a file
// is refused before it is parsed, with the file and the place, and the rest of the content loads.
TEST_F(ContentTest, ContentNestedTooDeepIsRefusedWithTheFileAndThePlace) {
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  content.Write("scenes/Good.json", R"({ "objects": [ { "name": "Here" } ] })");
  // The root object is level 1, so the 256th bracket opens level 257. On the second line the first
  // bracket is at column 12, which puts that one at 12 + 255 = 267. The columns for the template
  // and the asset follow in the same way from 28 and 30.
  content.Write("scenes/Deep.json", "{ \"objects\": [],\n  \"extra\": " + deep + " }");
  content.Write("templates/Deep.json", "{ \"name\": \"Deep\", \"extra\": " + deep + " }");
  content.Write("assets/fruit/deep.json", "{ \"@type\": \"Fruit\", \"title\": " + deep + " }");
  engine::LogCapture log;
  World world;
  ASSERT_TRUE(world.LoadSceneNow("Good"));
  world.LoadSceneNow("Deep");
  EXPECT_EQ(world.activeSceneName(), "Good");
  EXPECT_NE(world.Find("Here"), nullptr);
  EXPECT_EQ(engine::Content::Template("Deep"), nullptr);
  EXPECT_EQ(engine::Content::LoadAsset("fruit/deep"), nullptr);
  // A refused file must not spoil later loads, so a good asset is fetched right after the bad one.
  EXPECT_TRUE(engine::Content::LoadAsset("fruit/apple"));
  for (const char* expected : {"scenes/Deep.json: JSON nested deeper than 256 levels at line 2, column 267",
                               "templates/Deep.json: JSON nested deeper than 256 levels at line 1, column 283",
                               "assets/fruit/deep.json: JSON nested deeper than 256 levels at line 1, column 285"})
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, expected)) << expected;

  // Up to the limit a document is content like any other.
  const std::string within = std::string(254, '[') + std::string(254, ']');
  // The root object and 254 arrays make 255 levels, within the limit of 256. The unknown "extra"
  // key does not prevent the scene from loading.
  content.Write("scenes/Nested.json", "{ \"objects\": [ { \"name\": \"There\" } ], \"extra\": " + within + " }");
  ASSERT_TRUE(world.LoadSceneNow("Nested"));
  EXPECT_NE(world.Find("There"), nullptr);
}

TEST_F(ContentTest, TemplateInstancesOverrideAndMergeAndRefsStayInsideTheTemplate) {
  content.Write("templates/Crate.json", R"({ "name": "Crate", "tag": "Box",
    "components": [ {"@type": "Everything", "count": 2, "other": "Lid"} ],
    "children": [ { "name": "Lid", "position": [0, 1, 0] } ] })");
  // This template contains itself, so expanding it has no natural end and depends on the loader's
  // depth limit.
  content.Write("templates/SelfNested.json", R"({ "name": "Loop", "children": [ { "template": "SelfNested" } ] })");
  content.Write("scenes/T.json", R"({ "objects": [
    { "template": "Crate", "name": "Big Crate", "position": [5, 0, 0],
      "components": [ {"@type": "Everything", "speed": 9} ] } ] })");
  World world;
  ASSERT_TRUE(world.LoadSceneNow("T"));
  engine::GameObject* crate = world.Find("Big Crate");
  ASSERT_NE(crate, nullptr);
  EXPECT_EQ(crate->tag(), "Box");
  auto* e = crate->GetComponent<Everything>();
  // The scene's Everything is merged into the template's component of the same type instead of
  // being added beside it. That is why count is still 2 from the template while speed is 9 from
  // the scene.
  ASSERT_EQ(crate->GetComponents<Everything>().size(), 1u);
  EXPECT_EQ(e->count, 2);
  EXPECT_FLOAT_EQ(e->speed, 9);
  EXPECT_EQ(e->other.get(), crate->FindChild("Lid"));
  // The child keeps its local (0, 1, 0) and moves with the overridden root position (5, 0, 0).
  EXPECT_EQ(crate->FindChild("Lid")->transform().position(), glm::vec3(5, 1, 0));

  engine::LogCapture log;
  engine::GameObject* second = world.Instantiate("Crate", {0, 0, 9});
  ASSERT_NE(second, nullptr);
  // The world now holds two objects called Lid. Each crate must refer to its own, so the name is
  // looked up inside the instance and not across the world.
  EXPECT_EQ(second->GetComponent<Everything>()->other.get(), second->FindChild("Lid"));
  EXPECT_EQ(world.Instantiate("Nope", {0, 0, 0}), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Template \"Nope\" not found"));
  EXPECT_NE(world.Instantiate("SelfNested", {0, 0, 0}), nullptr);  // cut off, not endless
  EXPECT_TRUE(log.Contains("nested too deep"));
}

TEST_F(ContentTest, LoadAllFindsAssetsOfAKindInPathOrder) {
  content.Write("assets/fruit/nested/cherry.json", R"({ "@type": "Fruit", "title": "Cherry" })");
  // The right type in the wrong folder, to show that LoadAll goes by the folder as well as the
  // type.
  content.Write("assets/other/not_fruit.json", R"({ "@type": "Fruit", "title": "Elsewhere" })");
  auto all = engine::Content::LoadAll<Fruit>("fruit");
  ASSERT_EQ(all.size(), 3u);
  // The order compares whole paths, so "fruit/nested/cherry" falls between "fruit/apple" and
  // "fruit/tree" although it lies one folder deeper.
  EXPECT_EQ(all[0]->assetPath(), "fruit/apple");
  EXPECT_EQ(all[1]->assetPath(), "fruit/nested/cherry");
  EXPECT_EQ(all[2]->assetName(), "tree");
  // A path that climbs out of the assets folder yields null.
  EXPECT_EQ(engine::Content::LoadAsset("../escape"), nullptr);
}

TEST(RecordJson, PlainRecordsRoundTripInDeclarationOrder) {
  content_test::Entry entry{"wood", 12};
  engine::Json j = engine::ToJson(entry);
  EXPECT_EQ(j.dump(), R"({"id":"wood","amount":12})");
  content_test::Entry back;
  EXPECT_TRUE(engine::FromJson(back, j));
  EXPECT_EQ(back.id, "wood");
  EXPECT_EQ(back.amount, 12);
  engine::LogCapture log;
  // The last argument takes the place of the file name in the warning, for JSON that does not come
  // from a content file.
  EXPECT_FALSE(engine::FromJson(back, engine::Json::parse(R"({"id": 3})"), "CarInventory"));
  EXPECT_TRUE(log.Contains("CarInventory at /id"));
}

TEST(Transform, EulerAnglesAndHierarchy) {
  World world;
  engine::GameObject* parent = world.CreateObject("P");
  engine::GameObject* child = world.CreateObject("C", parent);
  parent->transform().SetLocalPosition({10, 0, 0});
  parent->transform().SetEulerAngles({0, 90, 0});
  child->transform().SetLocalPosition({0, 0, 1});
  // The parent's yaw turns the child's local (0, 0, 1) into (1, 0, 0), and adding the parent's
  // (10, 0, 0) gives x = 11.
  glm::vec3 p = child->transform().position();
  EXPECT_NEAR(p.x, 11, 1e-5);
  EXPECT_NEAR(p.z, 0, 1e-5);
  // Angles such as 270 and 350 must come back as they are and not as -90 and -10, so the result
  // has to lie in the range from 0 to 360.
  for (glm::vec3 e : {glm::vec3(30, 45, 10), glm::vec3(0, 270, 0), glm::vec3(350, 10, 0)}) {
    glm::vec3 back = engine::EulerFromQuat(engine::QuatFromEuler(e));
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(back[i], e[i], 1e-3) << i;
  }
  // A zero quaternion has no length to divide by, so normalising it blindly would give NaN.
  EXPECT_EQ(engine::EulerFromQuat(glm::quat(0, 0, 0, 0)), glm::vec3(0));  // never NaN
  // Detaching keeps the place in the world: the local position has to change from (0, 0, 1) to
  // about (11, 0, 0).
  child->SetParent(nullptr);
  EXPECT_NEAR(child->transform().position().x, 11, 1e-5);
}

}  // namespace
