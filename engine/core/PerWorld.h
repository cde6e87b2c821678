#pragma once
// A static whose value belongs to the current world. The game keeps its managers' `instance`
// handles, its live-object lists and a few counters as statics of their classes; declared as
// `PerWorld<T>` they read and write as before, but the value lives in the world that is current,
// so a new world starts from a clean slate and two worlds in one process never see each other's.
//
// With no world current (tools, static start-up), the value is a process-wide one of its own.
// The look-up is cached per static: a hot read costs a pointer and a serial comparison.
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/World.h"

namespace engine {

template <class T>
class PerWorld {
 public:
  PerWorld() = default;
  PerWorld(const PerWorld&) = delete;
  PerWorld& operator=(const PerWorld&) = delete;

  // The value in the current world.
  T& value() const {
    World* world = World::CurrentOrNull();
    if (!world) return NoWorldValue();
    if (world != cached_world_ || world->serial() != cached_serial_) {
      cached_ = static_cast<T*>(world->StaticSlot(this, [] { return std::shared_ptr<void>(std::make_shared<T>()); }));
      cached_world_ = world;
      cached_serial_ = world->serial();
    }
    return *cached_;
  }
  operator T&() const { return value(); }
  decltype(auto) operator*() const {
    if constexpr (requires(T& t) { *t; })
      return *value();
    else
      return value();
  }
  // A handle (`Ref`) forwards to its target, as does `get()`; anything else to the value itself.
  decltype(auto) operator->() const {
    if constexpr (requires(T& t) { t.operator->(); })
      return value();
    else
      return &value();
  }
  decltype(auto) get() const {
    if constexpr (requires(T& t) { t.get(); })
      return value().get();
    else
      return value();
  }
  template <class... A>
  void Reset(A&&... a) const {
    value().Reset(std::forward<A>(a)...);
  }
  explicit operator bool() const
    requires requires(const T& t) { static_cast<bool>(t); }
  {
    return static_cast<bool>(value());
  }

  template <class U>
  PerWorld& operator=(U&& v) {
    value() = std::forward<U>(v);
    return *this;
  }
  template <class U>
  bool operator==(const U& other) const {
    return value() == other;
  }

  // What the game's statics use of their containers and handles, so the declarations change and
  // their users do not.
  decltype(auto) begin() const
    requires requires(T& t) { t.begin(); }
  {
    return value().begin();
  }
  decltype(auto) end() const
    requires requires(T& t) { t.end(); }
  {
    return value().end();
  }
  decltype(auto) size() const
    requires requires(T& t) { t.size(); }
  {
    return value().size();
  }
  decltype(auto) empty() const
    requires requires(T& t) { t.empty(); }
  {
    return value().empty();
  }
  template <class K>
  decltype(auto) operator[](K&& key) const {
    return value()[std::forward<K>(key)];
  }
  decltype(auto) front() const
    requires requires(T& t) { t.front(); }
  {
    return value().front();
  }
  decltype(auto) back() const
    requires requires(T& t) { t.back(); }
  {
    return value().back();
  }
  template <class... A>
  decltype(auto) push_back(A&&... a) const {
    return value().push_back(std::forward<A>(a)...);
  }
  template <class... A>
  decltype(auto) emplace_back(A&&... a) const {
    return value().emplace_back(std::forward<A>(a)...);
  }
  template <class... A>
  decltype(auto) emplace(A&&... a) const {
    return value().emplace(std::forward<A>(a)...);
  }
  template <class... A>
  decltype(auto) insert(A&&... a) const {
    return value().insert(std::forward<A>(a)...);
  }
  template <class... A>
  decltype(auto) erase(A&&... a) const {
    return value().erase(std::forward<A>(a)...);
  }
  template <class K>
  decltype(auto) find(const K& key) const {
    return value().find(key);
  }
  template <class K>
  decltype(auto) count(const K& key) const {
    return value().count(key);
  }
  void clear() const
    requires requires(T& t) { t.clear(); }
  {
    value().clear();
  }
  void pop_back() const
    requires requires(T& t) { t.pop_back(); }
  {
    value().pop_back();
  }
  void pop_front() const
    requires requires(T& t) { t.pop_front(); }
  {
    value().pop_front();
  }

 private:
  T& NoWorldValue() const {
    if (!no_world_) no_world_ = std::make_unique<T>();
    return *no_world_;
  }

  mutable World* cached_world_ = nullptr;
  mutable uint64_t cached_serial_ = 0;
  mutable T* cached_ = nullptr;
  mutable std::unique_ptr<T> no_world_;
};

}  // namespace engine
