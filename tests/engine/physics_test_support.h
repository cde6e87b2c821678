#pragma once
// A world of its own for each physics test, objects with colliders in one line, and a component
// that writes down every physics report it hears.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/SphereCollider.h"

namespace physics_test {

// "enter <other object>", "exit <other object>", "collide <other object> [<tag>]".
class Reports : public engine::Component {
 public:
  std::vector<std::string> seen;
  void OnTriggerEnter(engine::Collider& other) override { seen.push_back("enter " + other.gameObject().name()); }
  void OnTriggerExit(engine::Collider& other) override { seen.push_back("exit " + other.gameObject().name()); }
  void OnCollisionEnter(const engine::Collision& c) override {
    seen.push_back("collide " + (c.game_object ? c.game_object->name() : std::string("?")) + " [" + c.tag + "]");
    last = c;
  }
  engine::Collision last;
};

class PhysicsWorld {
 public:
  PhysicsWorld() : world_(std::make_unique<engine::World>()) {}
  engine::World& world() { return *world_; }

  engine::GameObject* Box(const std::string& name, const glm::vec3& position, const glm::vec3& size,
                          int layer = engine::kDefaultLayer, bool is_static = true, bool trigger = false) {
    engine::GameObject* o = world_->CreateObject(name);
    o->SetLayer(layer);
    o->SetStatic(is_static);
    o->transform().SetPosition(position);
    auto* c = o->AddComponent<engine::BoxCollider>();
    c->SetSize(size);
    c->SetTrigger(trigger);
    return o;
  }
  engine::GameObject* Sphere(const std::string& name, const glm::vec3& position, float radius,
                             int layer = engine::kDefaultLayer, bool is_static = false, bool trigger = false) {
    engine::GameObject* o = world_->CreateObject(name);
    o->SetLayer(layer);
    o->SetStatic(is_static);
    o->transform().SetPosition(position);
    auto* c = o->AddComponent<engine::SphereCollider>();
    c->SetRadius(radius);
    c->SetTrigger(trigger);
    return o;
  }
  // The flat floor of the game: top face at y = 0, on the floor layer.
  engine::GameObject* Floor(float half_width = 50) {
    return Box("Floor", glm::vec3(0, -0.5f, 0), glm::vec3(2 * half_width, 1, 2 * half_width), engine::kFloorLayer);
  }
  void Frames(int n) { world_->RunFrames(n, 0.02f); }

 private:
  std::unique_ptr<engine::World> world_;
};

}  // namespace physics_test
