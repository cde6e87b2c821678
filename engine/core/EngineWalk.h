#pragma once
// Held while the engine walks its own lists and calls game code from them (lifecycle steps,
// handlers, routines). A scene load asked for inside one waits until the outermost one ends, so a
// walk never sees the objects it is walking go away under it (docs/ARCHITECTURE.md, "Structural
// changes during a walk").
namespace engine {

class World;

class EngineWalk {
 public:
  EngineWalk();  // in the current world, when there is one
  explicit EngineWalk(World& world);
  ~EngineWalk();
  EngineWalk(const EngineWalk&) = delete;
  EngineWalk& operator=(const EngineWalk&) = delete;

 private:
  World* world_;
};

}  // namespace engine
