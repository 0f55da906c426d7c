/*
 * Backs global new and delete with malloc and free, throwing std::bad_alloc for a single request
 * above the limit.
 */
#include "limited_allocator.hpp"

#include <cstdlib>
#include <new>

namespace {
std::size_t limit = 0;  // 0: none
}  // namespace

void limitAllocations(std::size_t bytes) { limit = bytes; }

void* operator new(std::size_t size) {
  if (limit != 0 && size > limit) throw std::bad_alloc();
  // malloc(0) may return null, which would look like exhaustion, so zero bytes become one.
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
