// An allocator for stores that must start as zeros: calloc hands out memory the
// system has already cleared, and value-initialising an element leaves it as it
// is, so a large store of which a run uses only a part costs nothing for the rest.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>
#include <utility>

namespace tessvane {

template <class T>
struct TZeroedAllocator {
  using value_type = T;

  TZeroedAllocator() = default;
  template <class U>
  TZeroedAllocator(const TZeroedAllocator<U>&) {}

  T* allocate(std::size_t n) {
    void* p = std::calloc(n, sizeof(T));
    if (p == nullptr) throw std::bad_alloc();
    return static_cast<T*>(p);
  }
  void deallocate(T* p, std::size_t) { std::free(p); }

  // Only for types whose zero bytes are their value-initialised value.
  template <class U>
  void construct(U*) noexcept {}
  template <class U, class... TArgs>
  void construct(U* p, TArgs&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<TArgs>(args)...);
  }

  template <class U>
  bool operator==(const TZeroedAllocator<U>&) const {
    return true;
  }
};

}  // namespace tessvane
