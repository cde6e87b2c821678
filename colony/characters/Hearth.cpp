#include "colony/characters/Hearth.h"

#include <algorithm>
#include <glm/glm.hpp>

#include "colony/buildings/Construction.h"
#include "colony/characters/Character.h"
#include "colony/characters/Colonist.h"
#include "colony/core/TheGame.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(Hearth, "Hearth");

engine::PerWorld<std::vector<Hearth*>> Hearth::hearth_list;

namespace {
// A colony has hundreds of colonists and dozens of hearths, so a hearth looks for the colonists
// near it this often, the hearths of a world spread over the interval; between two looks a
// colonist walks less than the margin, so none walks into reach unseen.
constexpr float kInterval = 0.5f;
constexpr int kPhases = 8;
constexpr float kMargin = 3;
struct HearthPhaseCounter {
  int next = 0;
};
}  // namespace

void Hearth::OnCreate() {
  hearth_list.push_back(this);
  construct_.Reset(GetComponent<Construction>());
  int& next = gameObject().world().Resource<HearthPhaseCounter>().next;
  refresh_offset_ = kInterval * static_cast<float>(next) / kPhases;
  next = (next + 1) % kPhases;
}

void Hearth::OnRemove() { std::erase(hearth_list.value(), this); }

bool Hearth::IsCompleted() const {
  const Construction* building = construct_.get();
  return !building || building->IsCompleted();
}

bool Hearth::Reaches(const Colonist& colonist) const {
  if (!IsCompleted() || !colonist.IsActive()) return false;
  const Character* body = colonist.GetCharacter();
  if (!body || body->IsDead() || (sleepers_only && !body->IsSleeping())) return false;
  return glm::distance(colonist.transform().position(), transform().position()) < radius;
}

void Hearth::OnUpdate() {
  const TheGame* game = TheGame::Get();
  if (!game || game->IsPaused() || value_per_hour == 0 || !gameObject().activeInHierarchy()) return;
  const float dt = engine::Time::deltaTime();
  refresh_timer_ -= dt;
  if (refresh_timer_ <= 0) {
    refresh_timer_ = kInterval + refresh_offset_;
    refresh_offset_ = 0;
    near_.clear();
    const glm::vec3 here = transform().position();
    for (Colonist* colonist : Colonist::GetAll())
      if (colonist && glm::distance(colonist->transform().position(), here) < radius + kMargin)
        near_.emplace_back(colonist);
  }
  const float amount = game->GetGameTimeSpeed() * dt * value_per_hour;
  for (const engine::Ref<Colonist>& near : near_)
    if (Colonist* colonist = near.get(); colonist && Reaches(*colonist)) colonist->AddAttribute(attribute, amount);
}

}  // namespace Quarrow
