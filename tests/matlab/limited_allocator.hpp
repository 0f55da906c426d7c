// A replacement of operator new for the harness that refuses, while a
// limit is set, every request above it, as a host short of memory would.
#ifndef ZENTROVA_TESTS_LIMITED_ALLOCATOR_HPP
#define ZENTROVA_TESTS_LIMITED_ALLOCATOR_HPP

#include <cstddef>

// Requests of more than `bytes` throw std::bad_alloc; 0 lifts the limit.
void limitAllocations(std::size_t bytes);

#endif
