/*
 * Builds a scene as JSON for a given number of colonists and resources, and offers a command line
 * tool that writes it to a file. The counts fix the number of headquarters and lodges and the size
 * of the ground; the headquarters' centres then anchor the lodges, the colonists and the yards
 * kept free of resources. Scattering uses a generator seeded from the counts, and object ids are
 * numbered in order, so equal input gives equal output for the same content. The colonist template
 * is looked up in the content registries, and without one the scene is written with no colonists.
 */
#include "colony/sim/ScaleColony.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "colony/content/ColonistData.h"
#include "colony/content/ColonistSkinData.h"
#include "colony/core/ColonyTools.h"
#include "colony/core/TheData.h"
#include "engine/content/Content.h"
#include "engine/platform/Files.h"
#include "engine/platform/Random.h"

namespace Quarrow {
namespace {

using engine::Json;

// Both capacities are divided with rounding up: 200 colonists get 4 headquarters and 25 lodges,
// 201 get 5 and 26.
constexpr int kColonistsPerHeadquarters = 50;
constexpr int kLodgeBeds = 8;
// Area per resource: about one tree, rock or bush every 4 x 4 units.
constexpr float kAreaPerResource = 16.0f;

// Rounds each coordinate to a tenth of a unit, so 12.34 becomes 12.3.
Json Vec(float x, float y, float z) {
  auto r = [](float v) { return std::round(v * 10.0f) / 10.0f; };
  return Json::array({r(x), r(y), r(z)});
}

Json Uid(const std::string& uid) { return Json{{"@type", "UniqueID"}, {"uid", uid}}; }

// The components value is an explicit array even with one entry, because MakeScaleColony appends
// an Inventory to it for the first headquarters.
Json Instance(const std::string& tmpl, const std::string& name, const Json& pos, const std::string& uid) {
  return Json{{"template", tmpl}, {"name", name}, {"position", pos}, {"components", Json::array({Uid(uid)})}};
}

// The colonist kinds' object templates, the first skin's or the kind's own.
std::string ColonistTemplate() {
  // The kinds exist only while the registries are loaded, so the name is copied into a string
  // before they are cleared.
  TheData::LoadRegistries("");
  std::string found;
  for (const auto& kind : ColonistData::GetAll()) {
    if (!kind || !kind->grow_to.empty()) continue;  // grown-ups: children would grow mid-benchmark
    // This break leaves only the loop over skins; the check at the end of the outer body stops at
    // the first kind that gave a name.
    for (const auto& skin : kind->skins)
      if (skin && !skin->skin_template.empty()) {
        found = skin->skin_template.name;
        break;
      }
    // The kind's own template is a fallback for when none of its skins names one.
    if (found.empty() && !kind->template_.empty()) found = kind->template_.name;
    if (!found.empty()) break;
  }
  TheData::ClearRegistries();
  return found;
}

}  // namespace

ScaleColonyScene MakeScaleColony(const ScaleColonySize& size) {
  ScaleColonyScene out;
  // The factor is larger than the tool's resource limit of 100000, so each pair of counts it
  // accepts has its own seed: 200 and 5000 give 200005600.
  engine::RandomGenerator random(static_cast<uint64_t>(size.colonists) * 1000003ull +
                                 static_cast<uint64_t>(size.resources));
  // At least one, even for no colonists, so there is a centre to build around and the divisions by
  // this count below are valid.
  const int headquarters =
      std::max(1, (size.colonists + kColonistsPerHeadquarters - 1) / kColonistsPerHeadquarters);
  const int lodges = (size.colonists + kLodgeBeds - 1) / kLodgeBeds;
  // Half the side of the square ground: 5000 resources need 80000 square units, a side of about
  // 283, so half is 141.4 plus a margin of 40, about 181.4. Up to 100 resources the minimum of 60
  // applies.
  const float half =
      std::max(60.0f, std::sqrt(static_cast<float>(size.resources) * kAreaPerResource) / 2.0f + 40.0f);

  // Arrays are spelled out with Json::array because the JSON library turns a braced list of pairs
  // that start with a string into an object.
  Json objects = Json::array();
  objects.push_back({{"name", "TheGame"}, {"components", Json::array({{{"@type", "TheGame"}}})}});
  objects.push_back(
      {{"name", "TheData"},
       {"components",
        Json::array({{{"@type", "TheData"}, {"data", "colony/GameData"}, {"assets", "colony/AssetData"}}})}});
  objects.push_back({{"name", "TechManager"}, {"components", Json::array({{{"@type", "TechManager"}}})}});
  objects.push_back({{"name", "Colonists"}, {"components", Json::array({{{"@type", "ColonistManager"}}})}});
  objects.push_back({{"name", "Colony"}, {"components", Json::array({{{"@type", "ColonyManager"}}})}});
  objects.push_back(
      {{"name", "Main Camera"},
       {"tag", "MainCamera"},
       {"position", Vec(0, 60, -80)},
       {"rotation", Vec(40, 0, 0)},
       {"components", Json::array({{{"@type", "Camera"}, {"far_clip", 1000}}, {{"@type", "AudioListener"}}})}});
  objects.push_back(
      {{"name", "Sun"}, {"rotation", Vec(50, 35, 0)}, {"components", Json::array({{{"@type", "Light"}}})}});
  objects.push_back(
      {{"name", "Navigation"},
       {"components",
        Json::array({{{"@type", "NavMeshSettings"}, {"agent_radius", 0.4}, {"agent_height", 1.8}}})}});
  // One unit high and centred at -0.5, a unit box has its top at height 0, where buildings,
  // resources and colonists are placed.
  objects.push_back({{"name", "Ground"},
                     {"layer", "Floor"},
                     {"static", true},
                     {"position", Vec(0, -0.5f, 0)},
                     {"scale", Vec(half * 2, 1, half * 2)},
                     {"components", Json::array({{{"@type", "BoxCollider"}},
                                                 {{"@type", "MeshRenderer"},
                                                  {"mesh", "box"},
                                                  {"materials", Json::array({{{"color", "#6d8f4e"}}})}}})}});

  // Headquarters on a ring around the origin, each with its share of two days of food and water
  // and of building stock; the first stands at the origin.
  std::vector<std::pair<float, float>> centres;
  // With 4 headquarters and a half side of 181.4, the first is at the origin and the others lie
  // 90.7 away at 90, 180 and 270 degrees.
  for (int i = 0; i < headquarters; ++i) {
    const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(headquarters);
    const float ring = i == 0 ? 0.0f : half * 0.5f;
    centres.emplace_back(ring * std::cos(angle), ring * std::sin(angle));
  }
  // Rounding up keeps i / share below the number of headquarters in the colonist loop: 201
  // colonists over 5 give 41 each, and the last index, 200, falls to centre 4. With no colonists
  // the share is 0, but then that loop never divides by it.
  const int share = (size.colonists + headquarters - 1) / headquarters;
  for (int i = 0; i < headquarters; ++i) {
    Json hq = Instance("Headquarters", "Headquarters " + std::to_string(i + 1),
                       Vec(centres[i].first, 0, centres[i].second), "ScaleHQ" + std::to_string(i + 1));
    // Only the first's stock counts (they share the global one); it holds everyone's.
    if (i == 0) {
      // For 200 colonists this comes to 2400 food, 2400 water, 400 canned food, 500 wood and 240
      // stone.
      Json stock = Json::array();
      auto add = [&](const char* item, int quantity) {
        stock.push_back({{"item", std::string("items/") + item}, {"quantity", quantity}});
      };
      add("food", size.colonists * 12);
      add("water", size.colonists * 12);
      add("canned_food", size.colonists * 2);
      add("wood", 100 + size.colonists * 2);
      add("stone", 40 + size.colonists);
      hq["components"].push_back({{"@type", "Inventory"}, {"starting_items", stock}});
    }
    objects.push_back(hq);
  }
  // Lodges in rows beside their headquarters, finished (authored buildings are), so everyone has
  // a bed.
  Json lodges_group = {{"name", "Lodges"}, {"children", Json::array()}};
  for (int i = 0; i < lodges; ++i) {
    // Lodges are dealt out in turn, and k counts those already given to the same headquarters.
    // With 4 headquarters, i = 9 goes to centre 1 with k = 2, at 8 units left of the centre and 10
    // beyond it. A row holds 7, so k = 7 starts the next one, 8 units further out.
    const auto& [cx, cz] = centres[static_cast<size_t>(i % headquarters)];
    const int k = i / headquarters;
    const float x = cx - 24.0f + static_cast<float>(k % 7) * 8.0f,
                z = cz + 10.0f + static_cast<float>(k / 7) * 8.0f;
    lodges_group["children"].push_back(Instance("Lodge", "Lodge " + std::to_string(i + 1), Vec(x, 0, z),
                                                "ScaleLodge" + std::to_string(i + 1)));
  }
  objects.push_back(lodges_group);

  // Resources: half trees, a quarter rocks, a quarter bushes, anywhere on the ground but the yards.
  Json nature = {{"name", "Nature"}, {"children", Json::array()}};
  // Tree is listed twice to make up half of the cycle of four.
  const char* kinds[] = {"Tree", "Tree", "Rock", "Bush"};
  int placed = 0, attempts = 0;
  // The limit on attempts ends the loop even when the yards leave little free ground; the scene
  // then has fewer resources than asked for.
  while (placed < size.resources && attempts < size.resources * 50) {
    ++attempts;
    // Both draws happen before the yard test, x first. Changing their order or number changes the
    // layout for a given seed.
    const float x = random.Range(-half + 3, half - 3), z = random.Range(-half + 3, half - 3);
    bool in_yard = false;
    // A yard reaches 30 units to each side and 40 to front and back, which takes in the lodge rows
    // from z + 10 and the colonist rows from z - 12.
    for (const auto& [cx, cz] : centres) in_yard |= std::abs(x - cx) < 30 && std::abs(z - cz) < 40;
    if (in_yard) continue;
    // The cycle follows the placed count, not the attempts, so rejected spots do not shift the mix
    // of kinds.
    const std::string kind = kinds[placed % 4];
    ++placed;
    nature["children"].push_back(Instance(kind, kind + " " + std::to_string(placed), Vec(x, 0, z),
                                          "Scale" + kind + std::to_string(placed)));
  }
  objects.push_back(nature);

  out.colonist_template = ColonistTemplate();
  if (!out.colonist_template.empty()) {
    Json people = {{"name", "Colonists"}, {"children", Json::array()}};
    for (int i = 0; i < size.colonists; ++i) {
      // Unlike the lodges, colonists fill one headquarters after another, in rows of 10 spaced 2
      // units apart. With a share of 50, i = 57 is number 7 at centre 1, so it stands at x + 4 and
      // z - 12.
      const auto& [cx, cz] = centres[static_cast<size_t>(i / share)];
      const int k = i % share;
      const float x = cx - 10.0f + static_cast<float>(k % 10) * 2.0f,
                  z = cz - 12.0f - static_cast<float>(k / 10) * 2.0f;
      people["children"].push_back(Instance(out.colonist_template, "Colonist " + std::to_string(i + 1),
                                            Vec(x, 0, z), "ScaleColonist" + std::to_string(i + 1)));
    }
    objects.push_back(people);
    out.colonists_placed = size.colonists;
  }
  out.json = Json{{"scene", size.scene},
                  {"@note", "Written by `quarrow tools make-scale-colony " + std::to_string(size.colonists) +
                                " " + std::to_string(size.resources) + "`; edit the tool, not this file."},
                  {"objects", objects}};
  return out;
}

namespace {

// The whole text must be a number: "12x" and an empty string fail, and "-1" parses but is refused
// by the range. The output may be written even when the result is false, so use it only on
// success.
bool ParseCount(const std::string& text, int max, int& out) {
  auto r = std::from_chars(text.data(), text.data() + text.size(), out);
  return r.ec == std::errc() && r.ptr == text.data() + text.size() && out >= 0 && out <= max;
}

int MakeScaleColonyTool(const std::vector<std::string>& args) {
  ScaleColonySize size;
  // The size tests come first, so short-circuiting keeps args[0] and args[1] from being read when
  // they are absent.
  if (args.size() < 2 || args.size() > 3 || !ParseCount(args[0], 5000, size.colonists) ||
      !ParseCount(args[1], 100000, size.resources)) {
    std::fprintf(stderr,
                 "usage: quarrow tools make-scale-colony COLONISTS(0-5000) RESOURCES(0-100000) [FILE]\n");
    return 2;
  }
  const std::string path =
      args.size() == 3 ? args[2] : engine::Content::Root() + "/scenes/" + size.scene + ".json";
  ScaleColonyScene scene = MakeScaleColony(size);
  if (!engine::WriteFileAtomic(path, scene.json.dump(1) + "\n")) {
    std::fprintf(stderr, "quarrow tools make-scale-colony: could not write %s\n", path.c_str());
    return 1;
  }
  // Only a warning: the file is already written and the tool still returns 0. Asking for 0
  // colonists does not trigger it.
  if (scene.colonists_placed == 0 && size.colonists > 0)
    std::fprintf(stderr,
                 "make-scale-colony: the content pack has no grown-up colonist kind with an object template; "
                 "the scene has no colonists\n");
  std::printf("%s: %d colonists (%s), %d resources\n", path.c_str(), scene.colonists_placed,
              scene.colonist_template.empty() ? "none" : scene.colonist_template.c_str(), size.resources);
  return 0;
}

const bool registered = RegisterColonyTool(
    {"make-scale-colony", "make-scale-colony N R [FILE]   write the scale scene: N colonists, R resources",
     MakeScaleColonyTool});

}  // namespace
}  // namespace Quarrow
