#pragma once
// The detail panel of a family member, on the scene object named "UI_Manager": tapping a member
// plays its voice, shows the tap catcher behind the panel (a tap on it closes the panel), and makes
// a panel from `panelTemplate` under the first canvas, placed at the screen point of the member's
// position + (1, 1, 0) and kept whole on the screen. Its labels are found by name: "NameText",
// "HungerText", "HealthText", "ThirstText", "StatusHungerText", "StatusThirstText" (the last two
// with colour markup from NeedBands.h); "Close_Button" closes it. One panel at a time.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "days/MemberDetails.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TemplateRef.h"

namespace engine {
class GameObject;
}
class Character;

class CharacterDetailsPanel : public engine::Component, public MemberDetails {
 public:
  engine::TemplateRef panelTemplate;
  std::vector<engine::Ref<Character>> characters;  // index = member number
  engine::Ref<engine::GameObject> backgroundPanel;  // full-screen tap catcher
  // Bob's, Betty's and Billy's voices from the music service, taken on the first frame.
  std::vector<std::shared_ptr<engine::AudioClip>> characterSounds;

  void OpenPanel(int index) override;
  // Fills the open panel's labels from member `index`.
  void ShowCharacterDetails(int index);
  void ClosePanel();

  // The member's number in `characters`; -1 when it is not one of them.
  int IndexOf(const Character& member) const override;
  engine::GameObject* openPanel() const;

  // The centre that keeps a panel of `size` whole on a screen of `screen`, both in pixels. A panel
  // larger than the screen keeps its left (bottom) edge on the screen's.
  static glm::vec2 KeepOnScreen(glm::vec2 point, glm::vec2 size, glm::vec2 screen);

  void OnFirstFrame() override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("panelTemplate", &CharacterDetailsPanel::panelTemplate);
    t.Field("characters", &CharacterDetailsPanel::characters);
    t.Field("backgroundPanel", &CharacterDetailsPanel::backgroundPanel);
    t.Method("OpenPanel", &CharacterDetailsPanel::OpenPanel);
    t.Method("ClosePanel", &CharacterDetailsPanel::ClosePanel);
  }

 private:
  engine::Ref<engine::GameObject> panelInstance_;
  bool backgroundBound_ = false;
};
