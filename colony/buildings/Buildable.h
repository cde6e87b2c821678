#pragma once
// The placement preview every construction and zone carries. In build mode the object is a
// see-through, non-solid preview that follows the player's placement; confirming makes it a
// solid, selectable object again (and raises onBuild), cancelling destroys it.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "colony/combat/PlacementPreview.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TemplateRef.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/core/PerWorld.h"

namespace Quarrow {

class Selectable;
class UniqueID;

// Carried on every preview; nothing reads it.
enum class BuildableType { Default = 0, Grid = 10, Snap = 20 };

class Buildable : public engine::Component, public PlacementPreview {
 public:
  BuildableType type = BuildableType::Default;
  std::shared_ptr<engine::AudioClip> build_audio;  // played when placement is confirmed
  engine::TemplateRef build_fx;                    // spawned then, may be empty
  engine::CallbackList<> onBuild;                  // placement confirmed

  // Fetched at creation. `destruct` is the object's damageable component (the one that kills it
  // its own way), switched off with the Selectable while previewing; may be none.
  engine::Ref<Selectable> selectable;
  engine::Ref<engine::Component> destruct;
  engine::Ref<UniqueID> uid;

  bool build_mode = false;
  // Every preview being placed, in every world: the colony screen asks this each frame instead of
  // walking the world's components.
  static engine::PerWorld<std::vector<Buildable*>> placing_list;
  bool visible_set = true;
  bool killed = false;  // placement cancelled; the object is going
  engine::Color prev_color = engine::Color::White();
  std::vector<engine::Ref<engine::Collider>> colliders;  // solid ones, as found at creation
  std::vector<engine::Ref<engine::MeshRenderer>> renders;
  // One entry per material slot of `renders`, in renderer then slot order: an opaque and a fading
  // copy of a material with a colour (none for one without) and the material's own colour.
  std::vector<std::shared_ptr<engine::Material>> materials;
  std::vector<std::shared_ptr<engine::Material>> materials_transparent;
  std::vector<engine::Color> materials_color;

  // Build mode: not selectable nor damageable, colliders made triggers, the controls in build
  // mode with this preview; hidden on mobile until the pointer is held. Ignored once killed.
  void StartBuild();
  // Confirm: solid, selectable and shown again, untinted, the controls back in select mode; the
  // effect and sound play and onBuild is raised. Ignored once killed.
  void FinishBuild();
  // Cancel (only in build mode): select mode, outlines off, the object destroyed.
  void CancelBuild();
  bool IsBuilding() const { return build_mode; }
  // Nothing attacks a building still being placed.
  bool IsInPlacementMode() const override { return build_mode; }
  Selectable* GetSelectable() const;
  // The unique id, or "" without a UniqueID.
  std::string GetUID() const;

  void SetBuildVisible(bool visible);
  // Tints every material slot by `color` (times the material's own colour unless `replace`);
  // a colour below 0.99 alpha uses the fading copies.
  void SetModelColor(const engine::Color& color, bool replace);

  void OnCreate() override;
  void OnRemove() override;
  void OnUpdate() override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("type", &Buildable::type);
    t.Field("build_audio", &Buildable::build_audio);
    t.Field("build_fx", &Buildable::build_fx);
    t.Field("onBuild", &Buildable::onBuild);
    t.Method("StartBuild", &Buildable::StartBuild);
    t.Method("FinishBuild", &Buildable::FinishBuild);
    t.Method("CancelBuild", &Buildable::CancelBuild);
  }

 private:
  void SetSolid(bool solid);
  void SetInteractive(bool on);

  std::vector<size_t> slot_counts_;  // material slots of each of `renders` at creation
};

}  // namespace Quarrow

template <>
struct engine::EnumNames<Quarrow::BuildableType> {
  static constexpr std::pair<const char*, Quarrow::BuildableType> values[] = {
      {"Default", Quarrow::BuildableType::Default},
      {"Grid", Quarrow::BuildableType::Grid},
      {"Snap", Quarrow::BuildableType::Snap},
  };
};
