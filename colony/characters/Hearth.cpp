#include "colony/characters/Hearth.h"

#include <algorithm>
#include <glm/glm.hpp>

#include "colony/buildings/Construction.h"
#include "colony/characters/Character.h"
#include "colony/characters/Colonist.h"
#include "colony/core/TheGame.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(Hearth, "Hearth");

engine::PerWorld<std::vector<Hearth*>> Hearth::hearth_list;

void Hearth::OnCreate() {
  hearth_list.push_back(this);
  construct_.Reset(GetComponent<Construction>());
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
  const float amount = game->GetGameTimeSpeed() * engine::Time::deltaTime() * value_per_hour;
  for (Colonist* colonist : Colonist::GetAll())
    if (colonist && Reaches(*colonist)) colonist->AddAttribute(attribute, amount);
}

}  // namespace Quarrow
