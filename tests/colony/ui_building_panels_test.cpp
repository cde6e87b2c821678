// The building panels on the colony screen made from the game's own templates, over the building
// test colony: the build menu (registry order, tabs, half alpha for unmet requirements, the slots
// refreshed at scene start), the build information and its button, the upgrade menu, the site
// panel with destroy and quick destroy, the destroy confirmation, and the right click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "buildings_test_support.h"
#include "colony/buildings/BuildingPanels.h"
#include "colony/content/ItemData.h"
#include "colony/core/ColonyKinds.h"
#include "colony/ui/BuildInfoPanel.h"
#include "colony/ui/ConfirmPanel.h"
#include "colony/ui/BuildPanel.h"
#include "colony/ui/ConstructingPanel.h"
#include "colony/ui/CraftSlot.h"
#include "colony/ui/DestroyPanel.h"
#include "colony/ui/InfoPanel.h"
#include "colony/ui/MainBar.h"
#include "colony/ui/MainBarPanel.h"
#include "colony/ui/SelectPanel.h"
#include "colony/ui/TabFilter.h"
#include "colony/ui/UpgradeInfoPanel.h"
#include "colony/ui/UpgradePanel.h"
#include "colony/world/Inventory.h"
#include "engine/content/Content.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace Quarrow::Testing {
namespace {

constexpr float kFrame = 0.05f;

// The game's own template, from the packaged content the tests run with.
std::string PackagedTemplate(const std::string& name) {
  const char* root = std::getenv("QUARROW_CONTENT_DIR");
  std::ifstream in(std::string(root ? root : "content") + "/templates/" + name + ".json");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

const char* const kScreenTemplates[] = {"ui_canvas",      "UICraftSlot",       "IdleButton",   "InfoPanel",
                                        "ConstructingPanel", "ColonistPanel",  "LevelsPanel",  "BuildPanel",
                                        "BuildInfoPanel", "UpgradePanel",      "UpgradeInfoPanel", "WorkPanel",
                                        "DestroyPanel"};

// Kinds in registry order (sort order, then title): forge, hall, store, tower, hut (sort order 1);
// the shed cannot be built. Hut and hall are homes.
class BuildingPanelsScreenTest : public BuildingTest {
 protected:
  void SetUp() override {
    SaveFolderTest::SetUp();
    engine::Input::Reset();
    WriteBuildingContent(content);
    auto asset = [&](const std::string& path, const std::string& json) { content.Write("assets/" + path + ".json", json); };
    asset("colony/AssetData", R"({ "@type": "AssetData", "ui_canvas": "ui_canvas" })");
    asset("groups/homes", R"({ "@type": "GroupData", "id": "homes", "title": "Homes" })");
    asset("buildings/hut", R"({ "@type": "ConstructionData", "id": "hut", "title": "Hut", "template": "Hut",
        "sort_order": 1, "groups": ["groups/homes"],
        "craft_items": [ { "item": "items/wood", "quantity": 4 } ],
        "craft_items_groups": [ { "group": "groups/metal", "quantity": 2 } ],
        "craft_duration": 6, "upgrades": ["buildings/hall"] })");
    asset("buildings/hall", R"({ "@type": "ConstructionData", "id": "hall", "title": "Hall", "template": "Hall",
        "groups": ["groups/homes"], "craft_items": [ { "item": "items/wood", "quantity": 6 } ],
        "craft_requirements": ["buildings/store"], "craft_duration": 1, "equivalents": ["buildings/hut"] })");
    asset("buildings/shed", R"({ "@type": "ConstructionData", "id": "shed", "title": "Shed", "template": "Store",
        "craftable": false })");
    // Bolts are metal and parts, and a metal share spends them before scrap.
    asset("groups/parts", R"({ "@type": "GroupData", "id": "parts", "title": "Parts" })");
    asset("items/bolt", R"({ "@type": "ItemData", "id": "bolt", "title": "Bolt", "priority": 0,
        "groups": ["groups/metal", "groups/parts"] })");
    for (const char* name : kScreenTemplates) content.Write(std::string("templates/") + name + ".json", PackagedTemplate(name));
    SaveData::NewGame("panels");
    Open();
    world->Step(kFrame);
  }
  void TearDown() override {
    engine::Input::Reset();
    BuildingTest::TearDown();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->Step(kFrame);
  }
  void RightClick() {
    engine::Input::QueueMouseButton(1, true);
    world->Step(kFrame);
    engine::Input::QueueMouseButton(1, false);
    world->Step(kFrame);
  }
  static std::vector<CraftSlot*> ShownSlots(const UISlotPanel& panel) {
    std::vector<CraftSlot*> out;
    for (const engine::Ref<UISlot>& slot : panel.slots)
      if (auto* s = dynamic_cast<CraftSlot*>(slot.get()); s && s->active) out.push_back(s);
    return out;
  }
  static std::vector<std::string> ShownKinds(const UISlotPanel& panel) {
    std::vector<std::string> out;
    for (CraftSlot* s : ShownSlots(panel)) out.push_back(s->item ? s->item->id : "(none)");
    return out;
  }
  static CraftSlot* SlotOf(const UISlotPanel& panel, const std::string& id) {
    for (CraftSlot* s : ShownSlots(panel))
      if (s->item && s->item->id == id) return s;
    return nullptr;
  }
  static float Alpha(const CraftSlot& slot) { return slot.canvas_group ? slot.canvas_group->alpha : -1; }
  // The kinds of the registry that may be built, in its order, optionally of one group.
  static std::vector<std::string> RegistryKinds(const GroupData* group = nullptr) {
    std::vector<std::string> out;
    for (const auto& type : ConstructionData::GetAll())
      if (type->craftable && type->HasGroup(group)) out.push_back(type->id);
    return out;
  }
  BuildPanel& Menu() { return *BuildPanel::Get(); }
};

TEST_F(BuildingPanelsScreenTest, TheMenuListsBuildableKindsInRegistryOrderAndItsTabsFilterThem) {
  ASSERT_TRUE(BuildPanel::Get());
  // Refreshed at scene start through the start steps, before anything was shown.
  EXPECT_EQ(ShownKinds(Menu()), RegistryKinds());
  EXPECT_EQ(RegistryKinds(), (std::vector<std::string>{"forge", "hall", "store", "tower", "hut"}));

  MainBar::instance->OnClickBuild();
  Frames(5);
  EXPECT_TRUE(Menu().IsFullyVisible());
  EXPECT_EQ(ShownKinds(Menu()), RegistryKinds()) << "unfiltered on opening";

  // A tab of the homes: only those, still in registry order, and its tab marked.
  engine::GameObject* tab_object = world->CreateObject("HomesTab", &Menu().gameObject());
  auto* homes = tab_object->AddComponent<TabFilter>();
  homes->tab_group = "build";
  homes->filter_group = engine::Content::Load<GroupData>("groups/homes");
  Menu().OnClickTab(homes);
  EXPECT_EQ(ShownKinds(Menu()), (std::vector<std::string>{"hall", "hut"}));
  EXPECT_TRUE(homes->selected);
  EXPECT_EQ(TabFilter::GetGroupSeleted("build"), engine::Content::Load<GroupData>("groups/homes").get());

  // The authored "All" tab clears the filter through its own click.
  TabFilter* all = nullptr;
  for (TabFilter* t : TabFilter::GetAll("build"))
    if (!t->filter_group) all = t;
  ASSERT_TRUE(all);
  all->OnClick();
  EXPECT_EQ(ShownKinds(Menu()), RegistryKinds());
  EXPECT_FALSE(homes->selected);

  // Opening again starts unfiltered whatever was chosen before.
  Menu().OnClickTab(homes);
  Menu().Hide(true);
  MainBar::instance->OnClickBuild();
  EXPECT_EQ(ShownKinds(Menu()), RegistryKinds());

  // More kinds than slots: the first ones in registry order, the surplus left out.
  Menu().slots.resize(2);
  Menu().Refresh();
  EXPECT_EQ(ShownKinds(Menu()), (std::vector<std::string>{"forge", "hall"}));
}

TEST_F(BuildingPanelsScreenTest, AKindWhoseRequirementsAreUnmetIsAtHalfAlphaAndCannotBeBuilt) {
  MainBar::instance->OnClickBuild();
  Frames(2);
  CraftSlot* forge = SlotOf(Menu(), "forge");
  CraftSlot* store = SlotOf(Menu(), "store");
  ASSERT_TRUE(forge && store);
  EXPECT_FLOAT_EQ(Alpha(*forge), 0.5f) << "a forge needs a store";
  EXPECT_FLOAT_EQ(Alpha(*store), 1.0f);

  forge->onClick.Invoke(forge);
  BuildInfoPanel* info = BuildInfoPanel::Get();
  ASSERT_TRUE(info);
  Frames(2);
  EXPECT_TRUE(info->IsVisible());
  EXPECT_EQ(info->building, Kind("forge"));
  ASSERT_TRUE(info->build_button);
  EXPECT_FALSE(info->build_button->interactable);
  EXPECT_TRUE(forge->highlight->gameObject().activeSelf());
  info->OnClickBuild();
  EXPECT_EQ(Building("forge"), nullptr) << "a disabled button builds nothing";

  // Once a store stands the forge is whole again, and its button can be pressed.
  PlaceAndBuild("store");
  MainBar::instance->OnClickBuild();
  EXPECT_FLOAT_EQ(Alpha(*SlotOf(Menu(), "forge")), 1.0f);
  SlotOf(Menu(), "forge")->onClick.Invoke(SlotOf(Menu(), "forge"));
  Frames(1);
  EXPECT_TRUE(info->build_button->interactable);
}

TEST_F(BuildingPanelsScreenTest, EveryRefusalDisablesTheButtonAndSaysWhyAndARefusedBuildKeepsThePanelOpen) {
  BuildInfoPanel* info = BuildInfoPanel::Get();
  ASSERT_TRUE(info && info->reason);
  auto Ask = [&](const std::string& kind) {
    MainBar::instance->OnClickBuild();
    Frames(1);
    info->ShowBuilding(Kind(kind));
    Frames(1);
    return info->reason->text;
  };
  EXPECT_EQ(Ask("store"), "");
  EXPECT_TRUE(info->build_button->interactable);
  EXPECT_EQ(Ask("forge"), "Needs Store");
  EXPECT_FALSE(info->build_button->interactable);

  // The store's only slot taken: the button is off and says so; pressed anyway, nothing is
  // placed and the panels stay to say why.
  PlaceAndBuild("store");
  EXPECT_EQ(Ask("store"), "No free slot");
  EXPECT_FALSE(info->build_button->interactable);
  const size_t sites = Construction::GetAll().size();
  info->OnClickBuild();
  Frames(1);
  EXPECT_EQ(Construction::GetAll().size(), sites);
  EXPECT_TRUE(info->IsVisible() && Menu().IsVisible());
  EXPECT_EQ(info->reason->text, "No free slot");

  // One tower at most, though a second slot is free.
  PlaceAndBuild("tower");
  EXPECT_EQ(Ask("tower"), "Build limit reached");
  EXPECT_FALSE(info->build_button->interactable);

  // The stock spent: the missing cost is red and named.
  Inventory::GetGlobal()->AddItem(ItemData::Get("wood").get(), -Stock("wood"));
  EXPECT_EQ(Ask("hut"), "Not enough resources");
  EXPECT_FALSE(info->build_button->interactable);
  EXPECT_EQ(Ask("store"), "No free slot\nNot enough resources") << "every reason, one a line";
  EXPECT_EQ(Ask("forge"), "") << "the store it needs stands, and it costs nothing";
  EXPECT_TRUE(info->build_button->interactable);
}

// A cost slot is red exactly when the payment cannot cover its entry, each unit counted once
// (the cost's own items first, then the groups from what is left), on the build and the upgrade
// information alike, and the panels refuse exactly when a slot is red.
TEST_F(BuildingPanelsScreenTest, ACostSlotIsRedExactlyWhenThePaymentCannotCoverIt) {
  struct Case {
    const char* what;
    std::map<std::string, int> stock;
    std::vector<std::pair<std::string, int>> items, groups;
    std::vector<std::string> shown;  // "id quantity", with " red" when not covered
  };
  const Case cases[] = {
      {"an item held", {{"wood", 4}}, {{"wood", 4}}, {}, {"wood 4"}},
      {"an item short", {{"wood", 3}}, {{"wood", 4}}, {}, {"wood 4 red"}},
      {"a group from two members", {{"scrap", 1}, {"bolt", 1}}, {}, {{"metal", 2}}, {"metal 2"}},
      {"a group short", {{"scrap", 1}}, {}, {{"metal", 2}}, {"metal 2 red"}},
      {"an item and its group, enough for both", {{"scrap", 4}}, {{"scrap", 2}}, {{"metal", 2}},
       {"scrap 2", "metal 2"}},
      {"an item and its group, enough for the item", {{"scrap", 2}}, {{"scrap", 2}}, {{"metal", 2}},
       {"scrap 2", "metal 2 red"}},
      {"an item and its group, short of both", {{"scrap", 1}}, {{"scrap", 2}}, {{"metal", 2}},
       {"scrap 2 red", "metal 2 red"}},
      {"two groups sharing an item, paid by moving one onto its other member", {{"scrap", 2}, {"bolt", 2}}, {},
       {{"metal", 2}, {"parts", 2}}, {"metal 2", "parts 2"}},
      {"two groups sharing an item, one unit short", {{"bolt", 3}}, {}, {{"metal", 2}, {"parts", 2}},
       {"metal 2", "parts 2 red"}},
  };
  Construction* hut = PlaceAndBuild("hut");
  std::shared_ptr<ConstructionData> shed = Kind("shed");
  BuildInfoPanel* build = BuildInfoPanel::Get();
  UpgradeInfoPanel* upgrade = UpgradeInfoPanel::Get();
  ASSERT_TRUE(hut && shed && build && upgrade);
  auto shown = [](const std::vector<engine::Ref<CraftSlot>>& slots) {
    std::vector<std::string> out;
    for (const engine::Ref<CraftSlot>& s : slots)
      if (s && s->active)
        out.push_back((s->item ? s->item->id : s->group ? s->group->id : "?") + " " + s->quantity->text +
                      (s->quantity->color == engine::Color::Red() ? " red" : ""));
    return out;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* id : {"wood", "scrap", "bolt"}) {
      auto it = c.stock.find(id);
      Inventory::GetGlobal()->AddItem(ItemData::Get(id).get(), (it == c.stock.end() ? 0 : it->second) - Stock(id));
    }
    shed->craft_items.clear();
    for (const auto& [id, q] : c.items) shed->craft_items.push_back({ItemData::Get(id), q});
    shed->craft_items_groups.clear();
    for (const auto& [id, q] : c.groups)
      shed->craft_items_groups.push_back({engine::Content::Load<GroupData>("groups/" + id), q});
    MainBar::instance->OnClickBuild();
    Frames(1);
    build->ShowBuilding(shed);
    upgrade->ShowUpgrade(hut, shed);
    Frames(1);
    EXPECT_EQ(shown(build->cost_slots), c.shown);
    EXPECT_EQ(shown(upgrade->cost_slots), c.shown);
    const bool all_covered = std::none_of(c.shown.begin(), c.shown.end(),
                                          [](const std::string& s) { return s.ends_with(" red"); });
    EXPECT_EQ(shed->HasCraftCost(), all_covered);
    EXPECT_EQ(upgrade->build_button->interactable, all_covered);
    EXPECT_EQ(build->reason->text.find("Not enough resources") == std::string::npos, all_covered);
  }
}

TEST_F(BuildingPanelsScreenTest, BuildingPlacesASiteShowsItsProgressAndClosesTheMenu) {
  MainBar::instance->OnClickBuild();
  Frames(2);
  CraftSlot* hut = SlotOf(Menu(), "hut");
  ASSERT_TRUE(hut);
  hut->onClick.Invoke(hut);
  Frames(1);
  BuildInfoPanel* info = BuildInfoPanel::Get();
  // The cost: 4 wood (held), 2 of the metal group (held: 6 scrap).
  std::vector<std::string> cost;
  for (const engine::Ref<CraftSlot>& s : info->cost_slots)
    if (s && s->active) cost.push_back((s->item ? s->item->id : s->group ? s->group->id : "?") + " " + s->quantity->text);
  EXPECT_EQ(cost, (std::vector<std::string>{"wood 4", "metal 2"}));
  ASSERT_TRUE(info->build_button->interactable);
  info->build_button->Press();
  Construction* site = Building("hut");
  ASSERT_TRUE(site);
  EXPECT_FALSE(Menu().IsVisible());
  EXPECT_FALSE(info->IsVisible());

  // Selected, the site shows its panel with the progress of its work.
  site->GetSelectable()->Select();
  Frames(1);
  auto* panel = world->FindObjectOfType<ConstructingPanel>(true);
  ASSERT_TRUE(panel);
  EXPECT_TRUE(panel->IsVisible());
  EXPECT_EQ(panel->title->text, "Hut");
  site->PayBuildCost();
  site->AddProgress(3);
  Frames(1);
  EXPECT_FLOAT_EQ(panel->progress->value, 3);
  EXPECT_FLOAT_EQ(panel->progress->value_max, 6);
  site->AddProgress(4);
  Frames(1);
  EXPECT_FALSE(panel->IsVisible()) << "a completed building leaves the site panel";
}

TEST_F(BuildingPanelsScreenTest, ARightClickClosesTheBuildMenuAndInformationButOnlyRefreshesTheUpgrades) {
  MainBar::instance->OnClickBuild();
  Frames(2);
  SlotOf(Menu(), "store")->onClick.Invoke(SlotOf(Menu(), "store"));
  Frames(1);
  ASSERT_TRUE(BuildInfoPanel::Get()->IsVisible());
  RightClick();
  EXPECT_FALSE(Menu().IsVisible());
  EXPECT_FALSE(BuildInfoPanel::Get()->IsVisible());

  // A finished hut, selected alone, opens its upgrades; a right click keeps them open and
  // refreshed (the hall's requirement met since is shown whole).
  Construction* hut = PlaceAndBuild("hut");
  hut->GetSelectable()->Select();
  Frames(2);
  UpgradePanel* upgrades = UpgradePanel::Get();
  ASSERT_TRUE(upgrades);
  ASSERT_TRUE(upgrades->IsVisible());
  EXPECT_EQ(ShownKinds(*upgrades), (std::vector<std::string>{"hall"}));
  EXPECT_FLOAT_EQ(Alpha(*SlotOf(*upgrades, "hall")), 0.5f) << "a hall needs a store";
  CraftSlot* hall = SlotOf(*upgrades, "hall");
  hall->onClick.Invoke(hall);
  Frames(1);
  UpgradeInfoPanel* info = UpgradeInfoPanel::Get();
  ASSERT_TRUE(info->IsVisible());
  std::vector<std::string> cost;
  for (const engine::Ref<CraftSlot>& s : info->cost_slots)
    if (s && s->active) cost.push_back(s->item ? s->item->id : "?");
  EXPECT_EQ(cost, (std::vector<std::string>{"wood", "store"})) << "the requirement takes a slot after the items";
  EXPECT_FALSE(info->build_button->interactable);

  PlaceAndBuild("store");
  hut->GetSelectable()->Select();
  RightClick();
  EXPECT_TRUE(upgrades->IsVisible());
  EXPECT_FALSE(info->IsVisible());
  EXPECT_FLOAT_EQ(Alpha(*SlotOf(*upgrades, "hall")), 1.0f);
}

TEST_F(BuildingPanelsScreenTest, QuickDestroyCancelsTheSiteAndNoPanelIsLeftOnIt) {
  const int wood = Stock("wood");
  Construction* site = Manager().PlaceBuilding(Kind("store"));
  ASSERT_TRUE(site);
  site->PayBuildCost();
  EXPECT_EQ(Stock("wood"), wood - 5);
  site->GetSelectable()->Select();
  Frames(1);
  auto* panel = world->FindObjectOfType<ConstructingPanel>(true);
  ASSERT_TRUE(panel->IsVisible());

  // Destroy asks first; meanwhile quick destroy takes the site away.
  panel->OnClickDestroy();
  DestroyPanel* confirm = DestroyPanel::Get();
  ASSERT_TRUE(confirm && confirm->IsVisible());
  EXPECT_EQ(confirm->ctarget.get(), site);
  panel->OnClickQuickDestroy();
  Frames(2);
  EXPECT_EQ(Building("store"), nullptr);
  EXPECT_EQ(Stock("wood"), wood) << "refunded";
  EXPECT_FALSE(panel->IsVisible());
  EXPECT_FALSE(confirm->IsVisible()) << "nothing is left to confirm";
  confirm->ConfirmDestroy();  // harmless

  // Confirmed, a site is cancelled through the confirmation.
  Construction* second = Manager().PlaceBuilding(Kind("store"));
  ASSERT_TRUE(second);
  second->GetSelectable()->Select();
  Frames(1);
  panel->OnClickDestroy();
  confirm->ConfirmDestroy();
  Frames(2);
  EXPECT_EQ(Building("store"), nullptr);
  EXPECT_FALSE(confirm->IsVisible());
}

TEST_F(BuildingPanelsScreenTest, CancelNowAsksFirstAndTheSitePanelSaysWhatTheSiteWaitsFor) {
  Construction* site = Manager().PlaceBuilding(Kind("store"));
  ASSERT_TRUE(site);
  site->GetSelectable()->Select();
  Frames(1);
  auto* panel = world->FindObjectOfType<ConstructingPanel>(true);
  ASSERT_TRUE(panel->IsVisible() && panel->state);
  EXPECT_EQ(panel->state->text, "Waiting for a builder");
  const int wood = Stock("wood");
  const ItemData* item = ItemData::Get("wood").get();
  Inventory::GetGlobal()->AddItem(item, -wood);
  Frames(1);
  EXPECT_EQ(panel->state->text, "Waiting for resources") << "unpaid, and the stock lacks its cost";
  Inventory::GetGlobal()->AddItem(item, wood);

  ConfirmPanel* confirm = ConfirmPanel::Get();
  ASSERT_TRUE(confirm);
  panel->OnClickCancelNow();
  Frames(1);
  EXPECT_TRUE(confirm->IsVisible());
  EXPECT_EQ(Building("store"), site) << "nothing goes before the answer";
  confirm->OnClickNo();
  Frames(2);
  EXPECT_EQ(Building("store"), site);
  panel->OnClickCancelNow();
  confirm->OnClickYes();
  Frames(2);
  EXPECT_EQ(Building("store"), nullptr);
  EXPECT_FALSE(panel->IsVisible());
}

TEST_F(BuildingPanelsScreenTest, OnePanelAtATimeOnEachSideOfTheScreen) {
  Construction* hut = PlaceAndBuild("hut");
  MainBar::instance->OnClickBuild();
  Frames(1);
  SlotOf(Menu(), "store")->onClick.Invoke(SlotOf(Menu(), "store"));
  Frames(1);
  ASSERT_TRUE(BuildInfoPanel::Get()->IsVisible());

  // The building's panel takes the left from the build menu and its information; its upgrades
  // go on the right.
  hut->GetSelectable()->Select();
  Frames(1);
  auto* info = world->FindObjectOfType<InfoPanel>(true);
  EXPECT_TRUE(info->IsVisible());
  EXPECT_TRUE(UpgradePanel::Get()->IsVisible());
  EXPECT_FALSE(Menu().IsVisible());
  EXPECT_FALSE(BuildInfoPanel::Get()->IsVisible());
  Frames(10);
  EXPECT_TRUE(hut->GetSelectable()->IsSelected()) << "the closed menu does not take the selection with it";

  // The work overview takes the left in turn; the selection, and so the upgrades, go with the panel.
  MainBar::instance->OnClickWork();
  Frames(10);
  UIPanel* work = MainBar::FindPanel(*world, MainBarButton::Work);
  ASSERT_TRUE(work);
  EXPECT_TRUE(work->IsVisible());
  EXPECT_FALSE(info->IsVisible());
  EXPECT_FALSE(UpgradePanel::Get()->IsVisible());
  MainBar::instance->OnClickBuild();
  Frames(1);
  EXPECT_TRUE(Menu().IsVisible());
  EXPECT_FALSE(work->IsVisible());
}

// Screen rectangles of the screen's panels, at the phone's and the desktop's size: none over the
// clock bar or the main bar, and none over another that can be open with it.
TEST_F(BuildingPanelsScreenTest, NoPanelCoversTheClockBarTheMainBarOrAPanelOpenBesideIt) {
  struct Box {
    glm::vec2 lo, hi;
  };
  auto BoxOf = [&](const char* path) {
    engine::GameObject* o = world->Find("UICanvas")->FindChild(path);
    EXPECT_TRUE(o) << path;
    glm::vec3 c[4];
    engine::ui::EnsureRectTransform(*o).GetWorldCorners(c);
    return Box{glm::vec2(c[0]), glm::vec2(c[2])};
  };
  auto Overlap = [](const Box& a, const Box& b) {
    return a.lo.x < b.hi.x - 0.5f && b.lo.x < a.hi.x - 0.5f && a.lo.y < b.hi.y - 0.5f && b.lo.y < a.hi.y - 0.5f;
  };
  const char* const panels[] = {"BuildPanel",   "BuildInfoPanel", "UpgradePanel", "UpgradeInfoPanel",
                                "ConstructingPanel", "InfoPanel", "ColonistPanel", "LevelsPanel",
                                "WorkPanel",    "IdleButton"};
  const std::pair<const char*, const char*> together[] = {
      {"BuildPanel", "BuildInfoPanel"}, {"ColonistPanel", "LevelsPanel"}, {"UpgradePanel", "UpgradeInfoPanel"},
      {"InfoPanel", "UpgradePanel"},    {"InfoPanel", "UpgradeInfoPanel"}, {"IdleButton", "ColonistPanel"},
      {"IdleButton", "BuildPanel"},     {"IdleButton", "WorkPanel"}};
  for (const glm::vec2 screen : {glm::vec2(1280, 720), glm::vec2(2400, 1080)}) {
    engine::ui::UISystem::Of(*world)->SetScreenSize(screen);
    Frames(1);
    const Box clock = BoxOf("ClockBar"), bar = BoxOf("MainBar");
    for (const char* name : panels) {
      const Box box = BoxOf(name);
      EXPECT_FALSE(Overlap(box, clock)) << name << " over the clock bar at " << screen.x;
      EXPECT_FALSE(Overlap(box, bar)) << name << " over the main bar at " << screen.x;
      EXPECT_TRUE(box.lo.x >= 0 && box.lo.y >= 0 && box.hi.x <= screen.x && box.hi.y <= screen.y)
          << name << " off the screen at " << screen.x;
    }
    for (const auto& [a, b] : together) EXPECT_FALSE(Overlap(BoxOf(a), BoxOf(b))) << a << " and " << b << " at " << screen.x;
  }
}

TEST_F(BuildingPanelsScreenTest, AFinishedBuildingGetsTheInformationPanelWithItsTitle) {
  Construction* store = PlaceAndBuild("store");
  store->GetSelectable()->Select();
  Frames(1);
  InfoPanel* info = InfoPanel::Get();
  ASSERT_TRUE(info);
  EXPECT_TRUE(info->IsVisible());
  EXPECT_EQ(info->title->text, "Store");
  EXPECT_FALSE(world->FindObjectOfType<ConstructingPanel>(true)->IsVisible());
}

}  // namespace
}  // namespace Quarrow::Testing
