/*
 * Turns an object into a placement preview and back. `OnCreate` records the renderers, the solid
 * colliders and two copies of each coloured material, and the later steps switch and tint what was
 * recorded. `build_mode` marks a preview in progress, while `killed` closes a cancelled one to
 * further starts and confirmations. The object enters `placing_list` in `StartBuild` and leaves it
 * in `FinishBuild` or `OnRemove`.
 */
#include "colony/buildings/Buildable.h"

#include <algorithm>

#include "colony/buildings/BuildControls.h"
#include "colony/core/MaterialTool.h"
#include "colony/core/TheAudio.h"
#include "colony/core/TheGame.h"
#include "colony/core/UniqueID.h"
#include "colony/world/Killable.h"
#include "colony/world/Selectable.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(Buildable, "Buildable");

namespace {

// Compares the squared distance over all four channels: a difference of 0.001 in one gives 1e-6,
// which is above the limit and counts as another colour.
bool SameColor(const engine::Color& a, const engine::Color& b) {
  const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
  return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

engine::Color Multiply(const engine::Color& a, const engine::Color& b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace

engine::PerWorld<std::vector<Buildable*>> Buildable::placing_list;

// Covers a preview that goes without being confirmed, so the list keeps no pointer to it.
void Buildable::OnRemove() { std::erase(placing_list.value(), this); }

void Buildable::OnCreate() {
  engine::GameObject& self = gameObject();
  selectable.Reset(GetComponent<Selectable>());
  uid.Reset(GetComponent<UniqueID>());
  // Killable is not itself a component type, hence the cast; the first one that is also a
  // component is taken.
  for (Killable* killable : self.GetComponents<Killable>())
    if (auto* component = dynamic_cast<engine::Component*>(killable)) {
      destruct.Reset(component);
      break;
    }
  // Stage models start switched off: they are part of the preview too.
  for (engine::MeshRenderer* render : self.GetComponentsInChildren<engine::MeshRenderer>(true)) {
    renders.emplace_back(render);
    // The count is stored because `SetModelColor` finds a slot's copies by adding up these counts.
    slot_counts_.push_back(render->materials.size());
    for (const std::shared_ptr<engine::Material>& material : render->materials) {
      if (MaterialTool::HasColor(material.get())) {
        // Clones are tinted in place of the material itself, which other objects may share.
        materials.push_back(material->Clone());
        std::shared_ptr<engine::Material> fading = material->Clone();
        MaterialTool::ChangeRenderMode(fading.get(), engine::BlendMode::Fade);
        materials_transparent.push_back(fading);
        materials_color.push_back(material->color);
      } else {
        // Placeholders keep the three lists parallel, one entry for each slot.
        materials.push_back(nullptr);
        materials_transparent.push_back(nullptr);
        materials_color.push_back(engine::Color::White());
      }
    }
  }
  // Disabled colliders and triggers are left out, otherwise `SetSolid(true)` would make a trigger
  // solid on confirmation.
  for (engine::Collider* collider : self.GetComponentsInChildren<engine::Collider>(true))
    if (collider->enabled() && !collider->isTrigger()) colliders.emplace_back(collider);
}

void Buildable::OnUpdate() {
  if (!build_mode || killed || !TheGame::IsMobile()) return;
  // On a touch screen the preview shows only while the finger is down.
  const BuildControls* controls = BuildControls::Find(gameObject().world());
  SetBuildVisible(controls && controls->IsMouseHold());
}

Selectable* Buildable::GetSelectable() const { return selectable.get(); }

std::string Buildable::GetUID() const {
  // The lookup serves a call made before `OnCreate` has filled `uid`.
  const UniqueID* id = uid ? uid.get() : GetComponent<UniqueID>();
  return id ? id->uid : std::string();
}

void Buildable::SetSolid(bool solid) {
  for (const engine::Ref<engine::Collider>& collider : colliders)
    if (engine::Collider* c = collider.get()) c->SetTrigger(!solid);
}

void Buildable::SetInteractive(bool on) {
  if (Selectable* s = selectable.get()) s->SetEnabled(on);
  if (engine::Component* d = destruct.get()) d->SetEnabled(on);
}

void Buildable::StartBuild() {
  if (killed) return;
  build_mode = true;
  // A second `StartBuild` on the same preview adds no second entry.
  if (std::find(placing_list.begin(), placing_list.end(), this) == placing_list.end()) placing_list.push_back(this);
  SetInteractive(false);
  SetSolid(false);
  if (BuildControls* controls = BuildControls::Find(gameObject().world())) controls->SetBuildMode(*this);
  SetBuildVisible(!TheGame::IsMobile());
}

void Buildable::FinishBuild() {
  if (killed) return;
  engine::GameObject& self = gameObject();
  self.SetActive(true);
  build_mode = false;
  std::erase(placing_list.value(), this);
  SetSolid(true);
  SetInteractive(true);
  // A preview let go of on a touch screen was hidden; what is placed is seen.
  SetBuildVisible(true);
  // White times a material's own colour is that colour, and alpha 1 picks the opaque copies, so
  // this undoes any preview tint.
  SetModelColor(engine::Color::White(), false);
  if (BuildControls* controls = BuildControls::Find(self.world())) controls->SetSelectMode();
  const glm::vec3 pos = self.transform().position();
  if (!build_fx.empty()) self.world().Instantiate(build_fx, pos, glm::quat(1, 0, 0, 0));
  if (TheAudio* audio = TheAudio::Get(); audio && build_audio)
    audio->PlaySFX3D("build", build_audio, pos, 0.5f, 10, 40, false);
  // Raised last, so the handlers meet a solid, visible object with the controls already out of
  // build mode.
  onBuild.Invoke();
}

void Buildable::CancelBuild() {
  if (!build_mode) return;
  engine::GameObject& self = gameObject();
  if (BuildControls* controls = BuildControls::Find(self.world())) controls->SetSelectMode();
  Selectable::SetOutlineAll(false);
  // Set before the destruction, so that a start or confirmation arriving while the object still
  // exists is ignored.
  killed = true;
  self.world().Destroy(&self);
}

void Buildable::SetBuildVisible(bool visible) {
  // `OnUpdate` calls this every frame on mobile; the renderers are touched only on a change.
  if (visible == visible_set) return;
  visible_set = visible;
  for (const engine::Ref<engine::MeshRenderer>& render : renders)
    if (engine::MeshRenderer* r = render.get()) r->SetEnabled(visible);
}

void Buildable::SetModelColor(const engine::Color& color, bool replace) {
  // Relies on `prev_color` being the last tint applied. It starts as white, so an object never
  // tinted keeps its original materials when white is asked for.
  if (SameColor(color, prev_color)) return;
  size_t first = 0;  // the renderer's first slot in the running order
  for (size_t n = 0; n < renders.size(); ++n) {
    const size_t count = n < slot_counts_.size() ? slot_counts_[n] : 0;
    if (engine::MeshRenderer* r = renders[n].get()) {
      // Bounded by both the recorded and the present slot count, as the renderer's list may have
      // changed since creation.
      for (size_t k = 0; k < count && k < r->materials.size(); ++k) {
        const size_t i = first + k;
        if (i >= materials.size() || !materials[i] || !materials_transparent[i]) continue;
        // Alpha 0.5 takes the fading copy, alpha 1 the opaque one.
        const std::shared_ptr<engine::Material>& copy = color.a < 0.99f ? materials_transparent[i] : materials[i];
        copy->color = replace ? color : Multiply(color, materials_color[i]);
        if (r->materials[k] != copy) r->materials[k] = copy;
      }
    }
    // Advances even when the renderer is gone, or the later ones would read the wrong copies. With
    // 2 and 3 slots, the second renderer starts at index 2 and its last slot is 4.
    first += count;
  }
  prev_color = color;
}

}  // namespace Quarrow
