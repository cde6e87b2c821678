#pragma once
// An ordered list of handlers, as the game's events are: authored bindings (target object,
// method name, argument) run first, in authored order, then handlers added in code, in the order
// they were added. Invoking walks a snapshot, so a handler may add or remove handlers (itself
// included) or destroy objects; handlers whose owner has been destroyed are dropped. A scene load
// asked for by a handler waits until the invoke is over (the list's owner may be in that scene).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineWalk.h"
#include "engine/core/MethodArgument.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;
class Component;

// One authored handler: the method `method` of a component of `target` (of type `component`
// when named), called with `argument` when the method takes one.
struct AuthoredBinding {
  Ref<GameObject> target;
  std::string component;  // registered type name; empty: the first component with that method
  std::string method;
  MethodArgument argument;
};

// Calls an authored binding; false (with a warning) when the target or the method is missing.
bool InvokeAuthoredBinding(const AuthoredBinding& binding, const std::vector<MethodArgument>& event_args);

using CallbackToken = int;

template <class... Args>
class CallbackList {
 public:
  using Handler = std::function<void(Args...)>;

  // A handler with no owner lives until removed; one with an owner is dropped when the owner
  // (an object or component) is destroyed.
  CallbackToken Add(Handler handler) { return AddEntry(std::move(handler), {}, false); }
  CallbackToken Add(Handler handler, const Referable* owner) {
    std::weak_ptr<const Referable> weak;
    if (owner) weak = owner->weak_from_this();
    return AddEntry(std::move(handler), std::move(weak), owner != nullptr);
  }
  void Remove(CallbackToken token) {
    for (auto& e : entries_)
      if (e->token == token) e->removed = true;
    Compact();
  }
  void Clear() {
    for (auto& e : entries_) e->removed = true;
    entries_.clear();
  }

  void AddBinding(AuthoredBinding binding) { bindings_.push_back(std::move(binding)); }
  const std::vector<AuthoredBinding>& bindings() const { return bindings_; }
  void SetBindingTarget(size_t index, GameObject* target) {
    if (index < bindings_.size()) bindings_[index].target.Reset(target);
  }
  void ClearBindings() { bindings_.clear(); }

  size_t size() const { return entries_.size() + bindings_.size(); }
  bool empty() const { return size() == 0; }

  void Invoke(Args... args) {
    EngineWalk walk;
    if (!bindings_.empty()) {
      auto bindings = bindings_;
      std::vector<MethodArgument> event_args{MethodArgument::From(args)...};
      for (auto& b : bindings) InvokeAuthoredBinding(b, event_args);
    }
    auto snapshot = entries_;
    for (auto& e : snapshot) {
      if (e->removed) continue;
      if (e->has_owner) {
        auto owner = e->owner.lock();
        if (!owner || owner->IsReleased()) {
          e->removed = true;
          continue;
        }
      }
      e->handler(args...);
    }
    Compact();
  }

 private:
  struct Entry {
    CallbackToken token;
    Handler handler;
    std::weak_ptr<const Referable> owner;
    bool has_owner = false;
    bool removed = false;
  };

  CallbackToken AddEntry(Handler handler, std::weak_ptr<const Referable> owner, bool has_owner) {
    auto e = std::make_shared<Entry>();
    e->token = next_token_++;
    e->handler = std::move(handler);
    e->owner = std::move(owner);
    e->has_owner = has_owner;
    entries_.push_back(std::move(e));
    return entries_.back()->token;
  }
  void Compact() {
    std::erase_if(entries_, [](const std::shared_ptr<Entry>& e) { return e->removed; });
  }

  std::vector<AuthoredBinding> bindings_;
  std::vector<std::shared_ptr<Entry>> entries_;
  CallbackToken next_token_ = 1;
};

}  // namespace engine
