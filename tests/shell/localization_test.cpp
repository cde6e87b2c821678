// The localization service and its labels: a dictionary replaced on every load, "Not Found" for
// what is missing, unreadable text files that leave it empty, one instance across scene loads,
// and labels that follow the language and let go of it when they are removed.
#include <gtest/gtest.h>

#include <string>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "shell/LocalizationManager.h"
#include "shell/LocalizedMenuText.h"
#include "shell_test_support.h"
#include "support/temp_content.h"

namespace {

using Dictionary = std::unordered_map<std::string, std::string>;
using shell_test::kStep;

// The files differ so that a value shows where it came from: "shared" holds its own language code,
// and "only_fr" is in the French file alone. They are written before any manager exists, because a
// manager loads its language as soon as it is added.
class LocalizationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    content.Write("text/scenario_en.json", R"({ "menu_new_game": "New game", "shared": "en", "empty": "" })");
    content.Write("text/scenario_fr.json", R"({ "menu_new_game": "Nouvelle partie", "only_fr": "fr", "shared": "fr" })");
  }

  // The object is active, so the manager wakes inside AddComponent and can be queried at once,
  // without a step.
  LocalizationManager* AddManager(const std::string& name = "Localization") {
    return world.CreateObject(name)->AddComponent<LocalizationManager>();
  }
  // A label with `key` whose authored text is "authored".
  engine::ui::Text* AddLabel(const std::string& key, engine::GameObject** object_out = nullptr) {
    engine::GameObject* o = world.CreateObject("Label " + key);
    auto* text = o->AddComponent<engine::ui::Text>();
    text->text = "authored";
    // The key can be set after AddComponent because the label looks up its text only in its first
    // frame.
    o->AddComponent<LocalizedMenuText>()->key = key;
    if (object_out) *object_out = o;
    return text;
  }

  testing_support::TempContent content;
  engine::World world;
};

TEST_F(LocalizationTest, FrenchThenEnglishLeavesExactlyTheEnglishEntries) {
  LocalizationManager* m = AddManager();
  EXPECT_EQ(LocalizationManager::instance.get(), m);
  EXPECT_EQ(m->currentLanguage, "en");
  m->ChangeLanguage("fr");
  EXPECT_EQ(m->GetLocalizedValue("menu_new_game"), "Nouvelle partie");
  m->ChangeLanguage("en");
  EXPECT_EQ(m->currentLanguage, "en");
  // The whole dictionary is compared, so an entry left over from French would fail here even if no
  // lookup asked for it.
  EXPECT_EQ(m->localizedText, (Dictionary{{"menu_new_game", "New game"}, {"shared", "en"}, {"empty", ""}}));
  EXPECT_EQ(m->GetLocalizedValue("only_fr"), "Not Found");
}

TEST_F(LocalizationTest, AnEmptyTextIsATextAndAMissingKeyIsNotFound) {
  engine::LogCapture log;
  LocalizationManager* m = AddManager();
  EXPECT_EQ(m->GetLocalizedValue("empty"), "");
  EXPECT_EQ(m->GetLocalizedValue("nothing_here"), "Not Found");
  EXPECT_TRUE(log.Contains("Fetching localized value for key: empty Result: "));
  EXPECT_TRUE(log.Contains("Fetching localized value for key: nothing_here Result: Not Found"));
}

TEST_F(LocalizationTest, ChangeLanguageLogsLoadsThenCallsHandlersInOrder) {
  LocalizationManager* m = AddManager();
  engine::LogCapture log;
  std::vector<std::string> calls;
  // The handler looks up a text while it is being called; getting "fr" proves that the new
  // dictionary is loaded before the handlers run.
  m->OnLanguageChanged.Add([&] { calls.push_back("first:" + m->GetLocalizedValue("shared")); });
  m->OnLanguageChanged.Add([&] { calls.push_back("second"); });
  m->ChangeLanguage("fr");
  EXPECT_EQ(calls, (std::vector<std::string>{"first:fr", "second"}));
  const auto lines = shell_test::InfoLines(log);
  // This guards the indexing below. More lines may follow the first two, since the lookup in the
  // handler logs as well.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "Changing language local to: fr");
  EXPECT_EQ(lines[1], "Loading localized text for language: fr");
  // Loading alone changes neither the language nor calls anyone.
  m->LoadLocalizedText("en");
  // Loaded texts and currentLanguage can therefore disagree after a bare load; ChangeLanguage is
  // the call that moves both.
  EXPECT_EQ(m->currentLanguage, "fr");
  EXPECT_EQ(calls.size(), 2u);
}

// Bad or missing files: no exception, an error naming the file, an empty dictionary, and the
// language still switched with its handlers called.
TEST_F(LocalizationTest, AnUnreadableTextFileLeavesTheDictionaryEmpty) {
  struct Case {
    const char* what;
    const char* text;  // nullptr: no file at all
  };
  // The brackets balance, so the text is well formed and its trouble is the depth. The string
  // needs a name because the table keeps a pointer into it for the whole loop.
  const std::string deep = std::string(300, '[') + std::string(300, ']');
  const Case cases[] = {
      {"missing", nullptr},
      {"cut short", R"({ "a": "A", "b": )"},
      {"not JSON", "a = A"},
      {"empty file", ""},
      {"root is an array", R"([ "a", "A" ])"},
      {"root is a string", R"("a")"},
      {"root is a number", "12"},
      {"nested too deep", deep.c_str()},
      {"bad UTF-8", "{ \"a\": \"\xC3\x28\" }"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case has its own content and world, torn down at the end of the pass, so the next
    // manager is again the first of its kind and does not remove itself.
    testing_support::TempContent bad;
    if (c.text) bad.Write("text/scenario_xx.json", c.text);
    bad.Write("text/scenario_en.json", R"({ "a": "English" })");
    engine::World w;
    auto* m = w.CreateObject("L")->AddComponent<LocalizationManager>();
    // The dictionary must hold something first, so that finding it empty later shows the failed
    // load cleared it.
    ASSERT_EQ(m->GetLocalizedValue("a"), "English");
    int handled = 0;
    m->OnLanguageChanged.Add([&] { ++handled; });
    engine::LogCapture log;
    EXPECT_NO_THROW(m->ChangeLanguage("xx"));
    EXPECT_TRUE(m->localizedText.empty());
    EXPECT_EQ(m->GetLocalizedValue("a"), "Not Found");
    EXPECT_EQ(m->currentLanguage, "xx");
    EXPECT_EQ(handled, 1);
    // Exactly one error: the failed load reports itself once, and the missed lookup just above
    // must not add another.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "scenario_xx"));
    // Only the absent file has a fixed message; for the other cases it is enough that the error
    // names the file.
    if (!c.text) {
      EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Could not find file: scenario_xx"));
    }
  }
}

TEST_F(LocalizationTest, NonStringValuesAreReadAsTheirJsonText) {
  content.Write("text/scenario_it.json", R"({ "n": 12, "t": true, "z": null, "s": "testo" })");
  LocalizationManager* m = AddManager();
  m->ChangeLanguage("it");
  // A JSON null becomes the text "null" rather than a missing key, and a string is stored without
  // its quotes.
  EXPECT_EQ(m->localizedText, (Dictionary{{"n", "12"}, {"t", "true"}, {"z", "null"}, {"s", "testo"}}));
}

TEST_F(LocalizationTest, ASecondManagerRemovesItselfAndLeavesTheFirstAndItsLanguage) {
  LocalizationManager* first = AddManager("First");
  first->ChangeLanguage("fr");
  engine::GameObject* later = world.CreateObject("Second");
  // While inactive the second manager has not woken, so its language can be set to one that
  // differs from the first's; if it took over, the checks below would see "en" instead of "fr".
  later->SetActive(false);
  auto* second = later->AddComponent<LocalizationManager>();
  second->currentLanguage = "en";
  engine::Ref<engine::GameObject> later_ref(later);
  later->SetActive(true);
  world.Step(kStep);
  EXPECT_FALSE(later_ref);
  EXPECT_EQ(LocalizationManager::instance.get(), first);
  EXPECT_EQ(first->currentLanguage, "fr");
  EXPECT_EQ(first->GetLocalizedValue("menu_new_game"), "Nouvelle partie");
}

TEST_F(LocalizationTest, TheFirstManagerOutlivesSceneLoadsAndLaterScenesSeeItsLanguage) {
  const std::string scene = R"({ "objects": [
      { "name": "Localization", "components": [ { "@type": "LocalizationManager" } ] },
      { "name": "Label", "components": [ { "@type": "Text", "text": "authored" },
                                          { "@type": "LocalizedMenuText", "key": "menu_new_game" } ] } ] })";
  // Both scenes hold the same objects, so B brings a manager of its own that has to give way to
  // the one from A.
  content.Write("scenes/A.json", scene);
  content.Write("scenes/B.json", scene);
  ASSERT_TRUE(world.LoadSceneNow("A"));
  world.Step(kStep);
  LocalizationManager* first = LocalizationManager::instance.get();
  ASSERT_NE(first, nullptr);
  first->ChangeLanguage("fr");
  world.LoadScene("B");
  // LoadScene only asks for the change, unlike LoadSceneNow. The steps carry it out, remove B's
  // extra manager and give B's label its first frame.
  world.Step(kStep);
  world.Step(kStep);
  EXPECT_EQ(LocalizationManager::instance.get(), first);
  EXPECT_EQ(first->currentLanguage, "fr");
  EXPECT_EQ(world.FindObjectsOfType<LocalizationManager>().size(), 1u);
  engine::GameObject* label = world.Find("Label");
  // This is B's label, whose text in the file is "authored", so the French can only come from the
  // surviving manager.
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->GetComponent<engine::ui::Text>()->text, "Nouvelle partie");
  // Only the label of the scene on screen is still listening.
  EXPECT_EQ(first->OnLanguageChanged.size(), 1u);
}

TEST_F(LocalizationTest, LabelsShowTheCurrentLanguageAndFollowChanges) {
  LocalizationManager* m = AddManager();
  engine::ui::Text* early = AddLabel("menu_new_game");
  EXPECT_EQ(early->text, "authored");  // until its first frame
  world.Step(kStep);
  EXPECT_EQ(early->text, "New game");
  m->ChangeLanguage("fr");
  // No step lies between the change and this check: the label updates inside the handler call.
  EXPECT_EQ(early->text, "Nouvelle partie");
  engine::ui::Text* late = AddLabel("shared");
  world.Step(kStep);
  EXPECT_EQ(late->text, "fr");
  engine::ui::Text* missing = AddLabel("no_such_key");
  world.Step(kStep);
  EXPECT_EQ(missing->text, "Not Found");
}

TEST_F(LocalizationTest, ARemovedLabelIsNoLongerCalled) {
  LocalizationManager* m = AddManager();
  engine::GameObject* object = nullptr;
  AddLabel("menu_new_game", &object);
  // The second label stays, so a count going from 2 to 1 shows that just the removed one let go.
  AddLabel("shared");
  world.Step(kStep);
  ASSERT_EQ(m->OnLanguageChanged.size(), 2u);
  world.Destroy(object);
  // Destroy takes effect during a step, so the handler count is read only after it.
  world.Step(kStep);
  EXPECT_EQ(m->OnLanguageChanged.size(), 1u);
  m->ChangeLanguage("fr");  // would reach freed memory under the sanitizer if the label stayed
  EXPECT_EQ(m->OnLanguageChanged.size(), 1u);
}

TEST_F(LocalizationTest, ALabelWithoutServiceOrTextLogsOnceAndKeepsItsText) {
  engine::LogCapture log;
  engine::ui::Text* orphan = AddLabel("menu_new_game");
  world.Step(kStep);
  // The second frame is there to catch an error repeated every frame, which would make the count
  // 2.
  world.Step(kStep);
  EXPECT_EQ(orphan->text, "authored");
  EXPECT_EQ(shell_test::CountExact(log, "LocalizationManager is not initialized"), 1);

  LocalizationManager* m = AddManager();
  // Cleared so that the count below covers the label without a Text and not the earlier message.
  log.Clear();
  world.CreateObject("Bare")->AddComponent<LocalizedMenuText>()->key = "shared";
  world.Step(kStep);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Bare"));
  // Neither label listens: the bare one has no text to update, and the orphan does not subscribe
  // later when a manager appears after its first frame.
  EXPECT_EQ(m->OnLanguageChanged.size(), 0u);
}

}  // namespace
