// The colonist panels on the colony screen made from the game's own templates, over the colonist
// test colony: the gauge rows' texts, the colony-wide average with nobody alive, the idle button
// (its cadence, hidden and transparent to taps while nobody is idle), why a colonist is idle, the
// colonist panel, and the work overview's switches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "colony/content/ActionBasic.h"
#include "colony/behaviour/ActionBuild.h"
#include "colony/behaviour/ActionGather.h"
#include "colony/behaviour/ActionMove.h"
#include "colony/behaviour/ActionSleep.h"
#include "colony/behaviour/ActionStore.h"
#include "colony/behaviour/ActionUse.h"
#include "colony/buildings/Construction.h"
#include "colony/buildings/Gatherable.h"
#include "colony/buildings/Storage.h"
#include "colony/ui/AttributeUI.h"
#include "colony/ui/ColonistActivity.h"
#include "colony/content/ActionBasic.h"
#include "colony/ui/ColonistOrders.h"
#include "colony/ui/ColonistPanel.h"
#include "colony/ui/ColonyAttributeUI.h"
#include "colony/ui/IdleButton.h"
#include "colony/ui/IdleReason.h"
#include "colony/ui/LevelsPanel.h"
#include "colony/ui/MainBar.h"
#include "colony/ui/TheUI.h"
#include "colony/ui/WorkLine.h"
#include "colony/ui/WorkPanel.h"
#include "colonists_test_support.h"
#include "engine/navigation/Navigation.h"
#include "engine/navigation/StraightLineNavigator.h"
#include "engine/ui/UISystem.h"

namespace Quarrow::Testing {
namespace {

constexpr float kFrame = 0.05f;

// Gives the whole file as bytes, read from the folder in QUARROW_CONTENT_DIR, or from "content"
// under the working directory when that is not set. Binary mode keeps the PNG pictures unchanged.
// A file that cannot be opened gives an empty string and no error here, so a wrong folder shows up
// later, as missing panels or sprites.
std::string PackagedFile(const std::string& relative) {
  const char* root = std::getenv("QUARROW_CONTENT_DIR");
  std::ifstream in(std::string(root ? root : "content") + "/" + relative, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string PackagedTemplate(const std::string& name) { return PackagedFile("templates/" + name + ".json"); }

// SetUp copies these into the test's own content folder. A panel that the tests look up has to
// have its template in this list.
const char* const kScreenTemplates[] = {"ui_canvas",      "UICraftSlot",       "IdleButton",   "InfoPanel",
                                        "ConstructingPanel", "ColonistPanel",  "LevelsPanel",  "BuildPanel",
                                        "BuildInfoPanel", "UpgradePanel",      "UpgradeInfoPanel", "WorkPanel",
                                        "DestroyPanel"};

// Every point on one mesh, but no walk between any two of them.
class IslandsNavigator : public engine::StraightLineNavigator {
 public:
  // Nothing but the connection test is overridden, so a target stays within reach by distance
  // while no walk leads to it. That is what separates NoPath from NoTargetInReach.
  bool IsConnected(const glm::vec3&, const glm::vec3&, engine::NavAreaMask) override { return false; }
};

TEST(AttributeRowText, TheValueIsRoundedHalfToEvenAndTheMaximumWrittenPlainly) {
  // The two halves go opposite ways, 37.5 up to 38 and 36.5 down to 36, which plain rounding up
  // would not give. The maximum is not rounded, so 12.5 keeps its decimal, and a value that is not
  // a number reads as 0.
  const std::tuple<float, float, const char*> cases[] = {
      {37.5f, 100, "38 / 100"}, {36.5f, 100, "36 / 100"}, {0.4f, 100, "0 / 100"}, {99.6f, 100, "100 / 100"},
      {12, 12.5f, "12 / 12.5"}, {std::numeric_limits<float>::quiet_NaN(), 100, "0 / 100"},
  };
  for (const auto& [value, maximum, text] : cases) EXPECT_EQ(AttributeUI::ValueText(value, maximum), text) << value;
}

TEST(IdleReasonDecision, TheFirstCauseThatHoldsIsGiven) {
  // The baseline holds no cause at all: idle, with work enabled and one target both in reach and
  // reachable. The cases below change a copy of it, so what a case sets is all that differs from
  // Waiting.
  IdleFacts waiting;
  waiting.idle = true;
  waiting.any_work_enabled = true;
  waiting.targets_in_reach = 1;
  waiting.targets_reachable = 1;
  auto with = [&](auto change) {
    IdleFacts f = waiting;
    change(f);
    return DecideIdleReason(f);
  };
  EXPECT_EQ(DecideIdleReason(waiting), IdleReason::Waiting);
  // Not being idle outranks even a depleted need. The next cases set two causes at once in the
  // same way, so they check the order of the causes and not just that they are found.
  EXPECT_EQ(with([](IdleFacts& f) { f.idle = false; f.need_depleted = true; }), IdleReason::None);
  EXPECT_EQ(with([](IdleFacts& f) { f.need_depleted = true; f.any_work_enabled = false; }), IdleReason::NeedTooLow);
  EXPECT_EQ(with([](IdleFacts& f) { f.any_work_enabled = false; f.targets_in_reach = 0; }), IdleReason::NoWorkEnabled);
  // There is no target in reach here either, yet the goods in hand are named first. With a storage
  // available, as in the next case, carrying goods is no cause any more.
  EXPECT_EQ(with([](IdleFacts& f) { f.carries_goods = true; f.targets_in_reach = 0; }), IdleReason::NoStorage);
  EXPECT_EQ(with([](IdleFacts& f) { f.carries_goods = true; f.storage_available = true; }), IdleReason::Waiting);
  EXPECT_EQ(with([](IdleFacts& f) { f.targets_in_reach = 0; f.targets_reachable = 0; }), IdleReason::NoTargetInReach);
  // One target is still in reach, but none of those can be walked to. In the case above both
  // counts are zero, and there the missing target is the answer, not the path.
  EXPECT_EQ(with([](IdleFacts& f) { f.targets_reachable = 0; }), IdleReason::NoPath);
  IdleFacts thirsty = waiting;
  // The text takes the title of the need from the facts, so need_title has to be filled whenever
  // need_depleted is set.
  thirsty.need_depleted = true;
  thirsty.need_title = "Thirst";
  EXPECT_EQ(IdleReasonText(IdleReason::NeedTooLow, thirsty), "Thirst too low");
  EXPECT_EQ(IdleReasonText(IdleReason::None, waiting), "");
}

// Works of the four switched kinds besides the test's own; the screen from the game's templates.
class ColonistPanelsTest : public ColonistTest {
 protected:
  // Calls the SetUp of SaveFolderTest directly and then does the colonist setup itself, because
  // the extra works, attributes and templates must be on disk before Open starts the colony.
  // TestWork keeps static state between tests, so it is reset first.
  void SetUp() override {
    SaveFolderTest::SetUp();
    TestWork::Reset();
    WriteColonistContent(content, false);
    auto asset = [&](const std::string& path, const std::string& json) { content.Write("assets/" + path + ".json", json); };
    asset("colony/AssetData", R"({ "@type": "AssetData", "ui_canvas": "ui_canvas" })");
    // With no change per hour the needs stay where a test puts them, however many frames run. The
    // thresholds decide the status texts: a thirst of 20 is below 30 and reads "Thirsty", while a
    // hunger of 37.5 is above 25 and adds nothing.
    asset("attributes/thirst", R"({ "@type": "AttributeData", "type": "Thirst", "title": "Thirst", "value_per_hour": 0,
        "low_status": "Thirsty", "low_threshold": 30, "deplete_hp_loss": 0 })");
    asset("attributes/hunger", R"({ "@type": "AttributeData", "type": "Hunger", "title": "Hunger", "value_per_hour": 0,
        "low_status": "Hungry", "low_threshold": 25, "deplete_hp_loss": 0 })");
    asset("works/fight", R"({ "@type": "WorkFight", "id": "fight", "priority": 9 })");
    asset("works/build", R"({ "@type": "WorkBuild", "id": "build", "priority": 4 })");
    asset("works/factory", R"({ "@type": "WorkFactory", "id": "factory", "priority": 3 })");
    for (const char* name : kScreenTemplates) content.Write(std::string("templates/") + name + ".json", PackagedTemplate(name));
    // The gauge rows pick between these two pictures for their fill. Without them a row would have
    // no sprites to tell a low need from a high one.
    for (const char* name : {"textures/ui/need_high.png", "textures/ui/need_low.png"}) content.Write(name, PackagedFile(name));
    SaveData::NewGame("colonist panels");
    Open();
    // The tap positions are worked out for this screen size. The frame after it lets the screen
    // start up and lay itself out before a test looks at it.
    engine::ui::UISystem::Of(*world)->SetScreenSize({1280, 720});
    world->Step(kFrame);
  }
  void TearDown() override {
    // The navigator is global and outlives the world, so one set by a test has to be taken off
    // here or the next test would walk with it.
    engine::Navigation::SetNavigator(nullptr);
    ColonistTest::TearDown();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->Step(kFrame);
  }
  // A tap at a point of the 1280 x 720 screen, origin at the bottom left.
  void Tap(const glm::vec2& at) {
    // Move, press and release get a frame of their own, so the UI sees the pointer arrive before
    // it goes down and sees it down before it goes up. The colony runs on for those three frames.
    auto& pointer = engine::ui::UISystem::Of(*world)->scriptedPointer();
    pointer.MoveTo(at);
    world->Step(kFrame);
    pointer.Press();
    world->Step(kFrame);
    pointer.Release();
    world->Step(kFrame);
  }
  static IdleButton* Idle() { return engine::World::Current().FindObjectOfType<IdleButton>(true); }
  // Every work id switched off for the colonist, as a sorted list.
  static std::vector<std::string> Off(const Colonist* c) {
    // Goes through every registered work, not just those with a switch, so a write to any other
    // work shows up as well. Sorting makes the result independent of the order in which the works
    // were registered.
    std::vector<std::string> out;
    for (const auto& work : WorkBasic::GetAll())
      if (!Record(c)->IsActionEnabled(work->id)) out.push_back(work->id);
    std::sort(out.begin(), out.end());
    return out;
  }
};

TEST_F(ColonistPanelsTest, TheIdleButtonIsHiddenAndLetsTapsThroughWhileNobodyIsIdle) {
  IdleButton* button = Idle();
  ASSERT_TRUE(button);
  // Half a second is longer than the 0.4 s in which the button has to react, so it has had its
  // chance to show itself by mistake.
  Frames(10);
  EXPECT_FALSE(button->IsVisible());
  EXPECT_FLOAT_EQ(button->canvas_group->alpha, 0);
  // Its place on the screen: 12 units in from the top left, 250 x 64.
  const glm::vec2 centre(12 + 125, 720 - 12 - 32);
  // The centre comes to (137, 676), counted from the bottom left. The same point is tapped again
  // once the button is shown, so the two results differ by the button's state alone.
  Tap(centre);
  EXPECT_FALSE(engine::ui::UISystem::Of(*world)->IsPointerOverUI()) << "a hidden button is no target";
  EXPECT_EQ(Selectable::GetSelectionCount(), 0);

  // An idle colonist shows it within 0.4 s; its tap selects that colonist.
  Colonist* c = MakeAdult(0);
  // Nine frames are 0.45 s, just past the 0.4 s limit.
  Frames(9);
  EXPECT_TRUE(button->IsVisible());
  EXPECT_FLOAT_EQ(button->canvas_group->alpha, 1);
  EXPECT_EQ(button->idle_count->text, "1");
  EXPECT_EQ(button->reason->text, "No work target in reach");
  Tap(centre);
  EXPECT_TRUE(engine::ui::UISystem::Of(*world)->IsPointerOverUI()) << "shown, it takes the tap";
  EXPECT_TRUE(c->GetSelectable()->IsSelected());
}

TEST_F(ColonistPanelsTest, AnIdleColonistIsToldWhyForEachCause) {
  Colonist* c = MakeAdult(0);
  // The manager's slow pass is run by hand, so the test need not step frames until it comes round.
  Manager().SlowUpdate();
  EXPECT_EQ(GetIdleReason(*c), IdleReason::NoTargetInReach) << "nothing offered";

  // A post the test's work offers, beyond that work's reach of 50: still none in reach.
  TestWork::offered["low"].Reset(MakePost(80));
  // The colonist stands at 0 and the post at 80, which is more than the reach of 50. At 20 the
  // same post is within it.
  Manager().SlowUpdate();
  EXPECT_EQ(GetIdleReason(*c), IdleReason::NoTargetInReach);
  // Within reach, but it stays idle (the work orders nothing): waiting for the next pass, unless
  // no walk leads there.
  TestWork::offered["low"].Reset(MakePost(20));
  Manager().SlowUpdate();
  EXPECT_EQ(GetIdleReason(*c), IdleReason::Waiting);
  // No slow pass follows this change, and the answer still switches to NoPath and back. The reason
  // is therefore worked out from the present state when it is asked for, not stored by the pass.
  engine::Navigation::SetNavigator(std::make_shared<IslandsNavigator>());
  EXPECT_EQ(GetIdleReason(*c), IdleReason::NoPath);
  engine::Navigation::SetNavigator(std::make_shared<engine::StraightLineNavigator>());
  EXPECT_EQ(GetIdleReason(*c), IdleReason::Waiting);

  // Goods in hand and no storage to take them.
  const std::shared_ptr<ItemData> wood = ItemData::Get("wood");
  // The post is still in reach and can be walked to, so the goods alone turn Waiting into
  // NoStorage.
  c->GetInventory()->AddItem(wood.get(), 2);
  EXPECT_EQ(GetIdleReason(*c), IdleReason::NoStorage);
  world->Instantiate("Store", glm::vec3(5, 0, 0), glm::quat(1, 0, 0, 0));
  // The new storage needs a frame to start before it counts as one that can take the wood. The
  // colonist still carries the goods; they are just no longer a cause.
  Frames(1);
  EXPECT_EQ(GetIdleReason(*c), IdleReason::Waiting);

  // Every work switched off.
  for (const auto& work : WorkBasic::GetAll()) Record(c)->SetActionEnabled(work->id, false);
  // Work switched off hides the causes that come later in the order, whatever is offered nearby.
  EXPECT_EQ(GetIdleReason(*c), IdleReason::NoWorkEnabled);
  EXPECT_EQ(GetIdleReasonText(*c), "No work enabled");

  // A need at zero comes first.
  c->GetAttributes()->SetAttribute(AttributeType::Thirst, 0);
  EXPECT_EQ(GetIdleReason(*c), IdleReason::NeedTooLow);
  EXPECT_EQ(GetIdleReasonText(*c), "Thirst too low");

  // A colonist at work is not idle.
  c->GetCharacter()->MoveTo(glm::vec3(30, 0, 0));
  EXPECT_EQ(GetIdleReason(*c), IdleReason::None);
  EXPECT_EQ(GetIdleReasonText(*c), "");
}

TEST_F(ColonistPanelsTest, TheColonistPanelShowsItsNeedsAndWhyItIsIdle) {
  Colonist* c = MakeAdult(0);
  // A half on purpose: the row has to read 38, by the same rounding as ValueText.
  c->GetAttributes()->SetAttribute(AttributeType::Hunger, 37.5f);
  c->GetAttributes()->SetAttribute(AttributeType::Thirst, 20);
  // The panel follows the selection, so selecting the colonist is what opens it, within the two
  // frames that follow.
  c->GetSelectable()->Select();
  Frames(2);
  ColonistPanel* panel = ColonistPanel::Get();
  ASSERT_TRUE(panel);
  ASSERT_TRUE(panel->IsVisible());
  EXPECT_EQ(panel->title->text, c->GetName());
  EXPECT_EQ(panel->subtitle->text, "Survivor");
  EXPECT_EQ(panel->status_text->text, "Thirsty");
  EXPECT_EQ(panel->idle_text->text, "No work target in reach");
  // Skips unset references and inactive rows, so what is compared is what a player sees, in its
  // order on the panel. The first row has an empty title, which is why its entry starts with the
  // joining space.
  std::vector<std::string> rows;
  for (const engine::Ref<AttributeUI>& row : panel->attributes)
    if (row && row->active) rows.push_back(row->title->text + " " + row->value_text->text);
  EXPECT_EQ(rows, (std::vector<std::string>{" 100 / 100", "Hunger 38 / 100", "Thirst 20 / 100"}));

  // The stats button toggles the level sheet: the gathering track at its starting level 3 of 5.
  panel->OnClickStats();
  LevelsPanel* levels = LevelsPanel::Get();
  ASSERT_TRUE(levels && levels->IsVisible());
  ASSERT_TRUE(levels->levels[0]->active);
  EXPECT_EQ(levels->levels[0]->value_text->text, "3");
  EXPECT_FLOAT_EQ(levels->levels[0]->progress->value_max, 5);
  EXPECT_FALSE(levels->levels[1]->active);
  // No frame runs between this and the check, so the level sheet has to be closed by the panel's
  // Hide itself and not by a later update.
  panel->Hide(false);
  EXPECT_FALSE(levels->IsVisible()) << "the sheet goes with the panel";
}

TEST_F(ColonistPanelsTest, ALowNeedShowsItsLowFillAndTheStatusLineSaysWhatTheColonistDoes) {
  // The walk ordered further down goes over this navigator.
  engine::Navigation::SetNavigator(std::make_shared<engine::StraightLineNavigator>());
  Colonist* c = MakeAdult(0);
  c->GetAttributes()->SetAttribute(AttributeType::Hunger, 60);
  c->GetAttributes()->SetAttribute(AttributeType::Thirst, 20);
  c->GetSelectable()->Select();
  Frames(2);
  ColonistPanel* panel = ColonistPanel::Get();
  ASSERT_TRUE(panel && panel->IsVisible());
  int rows = 0;
  for (const engine::Ref<AttributeUI>& row : panel->attributes) {
    // The row with the empty title is left out, which leaves hunger and thirst to compare.
    if (!row || !row->active || row->title->text.empty()) continue;
    ++rows;
    ASSERT_TRUE(row->low_sprite && row->high_sprite) << row->title->text << ": the row has both fill pictures";
    // If both references pointed to one picture, the fill check below would pass whichever one the
    // row had chosen.
    EXPECT_NE(row->low_sprite, row->high_sprite);
    const bool low = row->title->text == "Thirst";
    // Thirst at 20 is under its threshold of 30 and takes the low fill. Hunger at 60 is over its
    // 25 and takes the high one.
    EXPECT_EQ(row->progress->fill->sprite, low ? row->low_sprite : row->high_sprite) << row->title->text;
  }
  // Guards the loop: with no matching rows it would have checked nothing and still passed.
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(panel->status_text->text, "Thirsty") << "standing, only the low need";

  c->GetCharacter()->OrderMoveTo(glm::vec3(30, 0, 0));
  // Two frames are 0.1 s, enough for the walk to begin and the panel to refresh but far too short
  // to cover 30 units. The line then puts the activity first and the low need after a comma.
  Frames(2);
  EXPECT_EQ(panel->status_text->text, "Walking, Thirsty");
  c->GetAttributes()->SetAttribute(AttributeType::Thirst, 90);
  Frames(1);
  EXPECT_EQ(panel->status_text->text, "Walking");
  for (const engine::Ref<AttributeUI>& row : panel->attributes) {
    // A need that recovers has to give its row the high fill again, so the picture is chosen anew
    // as the value changes and not just once.
    if (row && row->active && row->title->text == "Thirst") {
      EXPECT_EQ(row->progress->fill->sprite, row->high_sprite);
    }
  }
}

TEST_F(ColonistPanelsTest, TheActivityNamesTheActionAndWhereTheColonistWalks) {
  // The texts need no colonist: ActivityText is handed the action, the target and two flags. The
  // objects' names matter, because "Storage" is what appears in the expected texts.
  engine::GameObject* storage = world->CreateObject("Storage");
  Interactable* at_storage = storage->AddComponent<Interactable>();
  engine::GameObject* tree = world->CreateObject("Tree");
  Interactable* at_tree = tree->AddComponent<Interactable>();
  // The gathering text names the item that the target yields, so the tree needs one.
  tree->AddComponent<Gatherable>()->item = ItemData::Get("wood");
  auto eat = std::make_shared<ActionUse>();
  // The same action class can serve more than one need. The attribute set here is what makes it
  // read "Eating".
  eat->item_attribute = AttributeType::Hunger;
  const auto gather = std::make_shared<ActionGather>();
  const auto store = std::make_shared<ActionStore>();
  const auto sleep = std::make_shared<ActionSleep>();
  const auto build = std::make_shared<ActionBuild>();
  const auto move = std::make_shared<ActionMove>();
  struct Case {
    const ActionBasic* action;
    const Interactable* target;
    bool order, walking;
    const char* text;
  };
  // Walking outranks the action: the storing colonist first reads "Walking to Storage", and with
  // the same action and target reads "Storing goods" once it no longer walks. Without a target the
  // walk is named plainly, even under a move order.
  const Case cases[] = {
      {nullptr, nullptr, false, false, ""},
      {nullptr, nullptr, false, true, "Walking"},
      {move.get(), nullptr, true, true, "Walking"},
      {nullptr, at_storage, true, true, "Walking to Storage"},
      {store.get(), at_storage, true, true, "Walking to Storage"},
      {store.get(), at_storage, true, false, "Storing goods"},
      {gather.get(), at_tree, true, false, "Gathering wood"},
      {build.get(), at_storage, true, false, "Building Storage"},
      {sleep.get(), at_storage, true, false, "Sleeping"},
      {eat.get(), nullptr, true, false, "Eating"},
  };
  for (const Case& c : cases) EXPECT_EQ(ActivityText(c.action, c.target, c.order, c.walking), c.text) << c.text;
}

TEST_F(ColonistPanelsTest, AnActionButtonOrdersItsActionNowAndADeadColonistsDoNothing) {
  Colonist* c = MakeAdult(0);
  const std::shared_ptr<ActionBasic> stay = ActionBasic::Get("stay");
  ASSERT_TRUE(stay);
  EXPECT_TRUE(OrderActionNow(c, stay.get()));
  // No frame has run since the order, so the action has to be set by the call itself.
  ASSERT_TRUE(c->GetAction());
  EXPECT_EQ(c->GetAction(), stay);
  EXPECT_FALSE(OrderActionNow(c, nullptr));
  c->GetCharacter()->Stop();
  // The colonist object still exists after its death, so the order has to be refused because of
  // its state. The last check makes sure that the refused order left no action behind.
  c->OnDeath();
  EXPECT_FALSE(OrderActionNow(c, stay.get()));
  EXPECT_FALSE(c->GetAction());
}

TEST_F(ColonistPanelsTest, OpeningTheWorkOverviewChangesNobodyAndASwitchWritesOnlyItsColonist) {
  Colonist* a = MakeAdult(0);
  Colonist* b = MakeAdult(5);
  Record(a)->SetActionEnabled("harvest", false);
  Record(b)->SetActionEnabled("build", false);
  // This work belongs to the test and is not one of the four switched kinds. It must stay off
  // through everything below, which shows that the overview writes nothing it has no switch for.
  Record(b)->SetActionEnabled("low", false);
  MainBar::instance->OnClickWork();
  Frames(2);
  WorkPanel* panel = WorkPanel::Get();
  ASSERT_TRUE(panel && panel->IsVisible());
  ASSERT_GE(panel->lines.size(), 2u);
  // Lines filled in list order, switches showing what is saved; the same lines filled again.
  WorkLine* first = panel->lines[0].get();
  WorkLine* second = panel->lines[1].get();
  EXPECT_EQ(first->colonist.get(), a);
  EXPECT_EQ(second->colonist.get(), b);
  EXPECT_FALSE(first->harvest_toggle->isOn());
  EXPECT_TRUE(first->build_toggle->isOn());
  EXPECT_FALSE(second->build_toggle->isOn());
  EXPECT_FALSE(panel->lines[2]->gameObject().activeSelf()) << "no third colonist";
  // Closing and opening again fills the same lines a second time. Setting a switch to the saved
  // value must not count as a flip, or merely looking at the overview would write to the
  // colonists.
  panel->Hide(true);
  MainBar::instance->OnClickWork();
  Frames(1);
  EXPECT_EQ(Off(a), (std::vector<std::string>{"harvest"}));
  EXPECT_EQ(Off(b), (std::vector<std::string>{"build", "low"}));

  // The player flips one switch of the first line: that colonist's four works, nobody else's.
  first->fight_toggle->Flip();
  // Harvest was off before and stays in the list, so the flip wrote the shown state of the line's
  // switches and did not turn the others on.
  EXPECT_EQ(Off(a), (std::vector<std::string>{"fight", "harvest"}));
  EXPECT_EQ(Off(b), (std::vector<std::string>{"build", "low"}));
  first->harvest_toggle->Flip();
  EXPECT_EQ(Off(a), (std::vector<std::string>{"fight"}));

  // More colonists than lines: the first in list order.
  panel->lines.resize(1);
  // Two colonists now compete for one line. It has to keep the first and leave the second out
  // without reaching past the end of the list.
  panel->RefreshPanel();
  EXPECT_EQ(first->colonist.get(), a);
  // This drops the list's references and not the line objects, so the second line can still be
  // used on its own further down.
  panel->lines.clear();
  panel->Hide(true);
  MainBar::instance->OnClickWork();
  Frames(1);
  EXPECT_EQ(Off(a), (std::vector<std::string>{"fight"})) << "an overview without lines writes nothing either";
  // The panel fills no line now, so the colonist is put on this one by hand.
  second->SetLine(b);

  // The name selects that colonist and closes the overview.
  second->OnClickColonist();
  EXPECT_TRUE(b->GetSelectable()->IsSelected());
  EXPECT_FALSE(a->GetSelectable()->IsSelected());
  EXPECT_FALSE(panel->IsVisible());
}

TEST_F(ColonistPanelsTest, TheColonistAverageWithNobodyAliveReadsZero) {
  engine::GameObject* o = world->CreateObject("Gauge", &TheUI::Get()->gameObject());
  // The object is kept inactive while it is put together, so the gauge does not start before its
  // type, its attribute and the text it writes to are set. Activating it further down starts it
  // complete.
  o->SetActive(false);
  auto* row = o->AddComponent<AttributeUI>();
  auto* gauge = o->AddComponent<ColonyAttributeUI>();
  gauge->type = ColonyAttributeType::ColonistAverage;
  gauge->attribute = AttributeType::Hunger;
  engine::GameObject* label = world->CreateObject("Value", o);
  row->value_text.Reset(label->AddComponent<engine::ui::Text>());
  o->SetActive(true);
  Frames(1);
  // The average of no colonists has nothing to divide by, and the row still has to show a number.
  EXPECT_EQ(row->value_text->text, "0 / 100");
  Colonist* c = MakeAdult(0);
  c->GetAttributes()->SetAttribute(AttributeType::Hunger, 60);
  MakeAdult(3)->GetAttributes()->SetAttribute(AttributeType::Hunger, 41);
  // Refreshes the gauge at once, without waiting for its own turn. The average is (60 + 41) / 2 =
  // 50.5, which goes to the even 50.
  gauge->UpdateUI();
  EXPECT_EQ(row->value_text->text, "50 / 100") << "50.5 rounds to even";
}

}  // namespace
}  // namespace Quarrow::Testing
