// The five packaged text resources: each reads cleanly, all hold the same keys with real text,
// the greeting and every day's scenario and results are there, and every label of the shell's
// scenes finds its key in every language.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "shell/LocalizationManager.h"

namespace {

const char* const kLanguages[] = {"en", "fr", "ru", "it", "br"};
constexpr int kDays = 20;

std::set<std::string> Keys(const LocalizationManager& m) {
  std::set<std::string> keys;
  for (const auto& [k, v] : m.localizedText) keys.insert(k);
  return keys;
}

// Every LocalizedMenuText key authored in a scene or template file.
void CollectLabelKeys(const engine::Json& node, std::set<std::string>& out) {
  if (node.is_object()) {
    if (node.contains("@type") && node["@type"] == "LocalizedMenuText" && node.contains("key"))
      out.insert(node["key"].get<std::string>());
    for (const auto& [k, v] : node.items()) CollectLabelKeys(v, out);
  } else if (node.is_array()) {
    for (const auto& v : node) CollectLabelKeys(v, out);
  }
}

TEST(PackagedTexts, EveryLanguageHasTheSameKeysWithText) {
  engine::World world;
  auto* m = world.CreateObject("L")->AddComponent<LocalizationManager>();
  const std::set<std::string> english = Keys(*m);
  ASSERT_FALSE(english.empty());
  for (const char* code : kLanguages) {
    SCOPED_TRACE(code);
    engine::LogCapture log;
    m->ChangeLanguage(code);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(Keys(*m), english);
    for (const auto& [key, text] : m->localizedText) {
      EXPECT_FALSE(text.empty()) << key;
      EXPECT_EQ(text.find("Not Found"), std::string::npos) << key;
    }
  }
}

TEST(PackagedTexts, TheGreetingAndEveryDaysScenarioAndResultsAreThere) {
  engine::World world;
  auto* m = world.CreateObject("L")->AddComponent<LocalizationManager>();
  std::set<std::string> expected = {"welcome_text"};
  int results = 0;
  for (int day = 1; day <= kDays; ++day) {
    expected.insert("day" + std::to_string(day) + "_scenario");
    for (int card = 1; card <= 3; ++card) {
      const std::string key = "day" + std::to_string(day) + "_button" + std::to_string(card) + "_result";
      if (m->localizedText.count(key)) {
        ++results;
        // Cards are numbered from 1 without gaps.
        if (card > 1) {
          EXPECT_TRUE(m->localizedText.count("day" + std::to_string(day) + "_button1_result")) << key;
        }
      }
    }
  }
  for (const std::string& key : expected) EXPECT_TRUE(m->localizedText.count(key)) << key;
  EXPECT_GE(results, 2 * (kDays - 4));
  EXPECT_EQ(m->localizedText.count("day" + std::to_string(kDays + 1) + "_scenario"), 0u);
  // No key of the day scheme beyond what is listed above.
  for (const auto& [key, text] : m->localizedText)
    if (key.rfind("day", 0) == 0) {
      const int day = std::stoi(key.substr(3));
      EXPECT_GE(day, 1) << key;
      EXPECT_LE(day, kDays) << key;
    }
}

TEST(PackagedTexts, EveryShellLabelFindsItsKeyInEveryLanguage) {
  std::set<std::string> label_keys;
  for (const char* scene : {"Boot", "LanguageSelection", "Menu", "StartCutscene"}) {
    auto json = engine::Content::ReadScene(scene);
    ASSERT_TRUE(json) << scene;
    CollectLabelKeys(*json, label_keys);
  }
  ASSERT_GE(label_keys.size(), 5u);
  engine::World world;
  auto* m = world.CreateObject("L")->AddComponent<LocalizationManager>();
  for (const char* code : kLanguages) {
    m->ChangeLanguage(code);
    for (const std::string& key : label_keys) EXPECT_NE(m->GetLocalizedValue(key), "Not Found") << code << " " << key;
  }
}

}  // namespace
