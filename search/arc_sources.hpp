// Internal to the search core: the arc source that reads an Adjacency in
// its own storage form.
#ifndef ZENTROVA_SEARCH_ARC_SOURCES_HPP
#define ZENTROVA_SEARCH_ARC_SOURCES_HPP

#include <cstdint>

#include "arcs.hpp"
#include "search.hpp"

namespace zentrova {
namespace detail {

// Calls fn with the arc source that reads the adjacency in its own form.
template <class Fn>
auto withArcs(int32_t n, const Adjacency& a, Fn&& fn) {
  using Form = Adjacency::Form;
  switch (a.form) {
    case Form::Logicals:
      return fn(FullArcs<std::uint8_t>(
          n, static_cast<const std::uint8_t*>(a.entries)));
    case Form::SparseDoubles:
      return fn(SparseArcs<double>(n, a.rows, a.columnStarts, a.rowIndices,
                                   static_cast<const double*>(a.entries)));
    case Form::SparseLogicals:
      return fn(SparseArcs<std::uint8_t>(
          n, a.rows, a.columnStarts, a.rowIndices,
          static_cast<const std::uint8_t*>(a.entries)));
    case Form::Doubles:
      break;
  }
  return fn(FullArcs<double>(n, static_cast<const double*>(a.entries)));
}

}  // namespace detail
}  // namespace zentrova

#endif  // ZENTROVA_SEARCH_ARC_SOURCES_HPP
