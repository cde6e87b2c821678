#pragma once
// Weak handle to a scene object or a component. Reads as empty once its target is destroyed
// (after the end-of-frame removal, or at once for an immediate destroy), so no component ever
// reaches another through a dangling pointer. Copying a Ref never keeps its target alive.
#include <cstddef>
#include <memory>
#include <type_traits>

namespace engine {

// Anything a Ref can point at: scene objects and components.
class Referable : public std::enable_shared_from_this<Referable> {
 public:
  virtual ~Referable() = default;
  // True once removal steps have run; a released target reads as empty through every Ref.
  bool IsReleased() const { return released_; }

 protected:
  void MarkReleased() { released_ = true; }

 private:
  bool released_ = false;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { Reset(target); }
  template <class U, std::enable_if_t<std::is_convertible_v<U*, T*>, int> = 0>
  Ref(const Ref<U>& other) {
    Reset(other.get());
  }

  void Reset(T* target = nullptr) {
    if (!target) {
      weak_.reset();
      raw_ = nullptr;
      return;
    }
    weak_ = static_cast<const Referable*>(target)->weak_from_this();
    raw_ = target;
  }

  // The target, or nullptr when none was set or it has been destroyed.
  T* get() const {
    if (!raw_ || weak_.expired()) return nullptr;
    return raw_->IsReleased() ? nullptr : raw_;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }

  // Identity comparison; two empty handles are equal.
  template <class U>
  bool operator==(const Ref<U>& other) const {
    return static_cast<const void*>(get()) == static_cast<const void*>(other.get());
  }
  bool operator==(const T* other) const { return get() == other; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

 private:
  std::weak_ptr<const Referable> weak_;
  T* raw_ = nullptr;
};

}  // namespace engine
