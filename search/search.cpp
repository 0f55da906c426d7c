/*
 * Turns the public calls into one templated walk over an adjacency stored in any of four forms.
 * withArcs hands a typed view to a generic lambda, search chooses how out-neighbours are kept, and
 * walk grows a ball around node 0 before SubsetWalk runs over it. One WorkMeter per search, built
 * from the stop check, is shared by the rows, the ball and the walk. members and value are the
 * caller's own incumbent, passed down by pointer. The connectivity test shares only the typed view
 * and needs no meter.
 */
#include "search.hpp"

#include <cstddef>
#include <vector>

#include "arc_sources.hpp"
#include "arcs.hpp"
#include "column_lists.hpp"
#include "hop_ball.hpp"
#include "search_forms.hpp"
#include "walk.hpp"
#include "work_meter.hpp"

namespace zentrova {
namespace detail {
namespace {

// When node 0 reaches fewer than k nodes within k-1 arcs, no group can
// connect and the walk cannot change the incumbent: most such graphs are
// told by the first work on the ball, before the walk takes its memory.
template <class Rows>
void walk(Rows& rows, const double* values, int32_t k, int32_t* members,
          double* value, WorkMeter& meter, WalkForm form,
          WalkCounters& counters) {
  // With no arc from node 0 to another node, no group of k >= 3 connects.
  if (rows.firstAtOrAbove(rows.row(0), 1) == rows.nodeCount()) return;
  // Over bit rows the skipping walk grows the ball on only once it is
  // about to ask (SubsetWalk::primeBall): until then it stops at k nodes.
  const bool waits = Rows::kBitRows && form == WalkForm::Skipping;
  // A ball holds at most n nodes, so a limit of n + 1 is no limit. The sum is made in 64 bits, as
  // n + 1 could overflow int32_t.
  HopBall<Rows> ball(rows.nodeCount(), k - 1,
                     waits ? int64_t{k} : int64_t{rows.nodeCount()} + 1);
  // Read before the ball grows, so that the difference given to SubsetWalk leaves out what the
  // meter already held.
  const int64_t before = meter.total();
  ball.grow(rows, ballFirstWork<Rows>(rows.nodeCount(), k), meter);
  meter.add(ball.work());
  // A small ball proves nothing until it is complete: with k = 4, three nodes end the search only
  // if no fourth can still be found.
  if (ball.complete() && ball.size() < k) return;
  SubsetWalk<Rows>(rows, ball, meter.total() - before, values, k, members,
                   value, meter, form, counters)
      .run();
}

// A square sparse matrix's columns are its out-lists, read in place.
template <class Arcs>
bool walkInColumns(const Arcs& arcs, const double* values, int32_t k,
                   int32_t* members, double* value, WorkMeter& meter,
                   WalkForm form, WalkCounters& counters) {
  if constexpr (Arcs::kSparse) {
    // Only in a square matrix does column m belong to node m. With n = 4 stored as 2 rows, row 1
    // of column 3 is entry 1 + 2*3 = 7 = 3 + 4*1, the arc 1 -> 3.
    if (arcs.rowCount() == static_cast<std::size_t>(arcs.nodeCount())) {
      ColumnLists<typename Arcs::EntryType> columns(
          arcs.nodeCount(), arcs.columnStarts(), arcs.rowIndices(),
          arcs.entries());
      walk(columns, values, k, members, value, meter, form, counters);
      return true;
    }
  }
  // Nothing has run and the incumbent is untouched, so the caller must search another way.
  return false;
}

template <class Arcs>
void search(const Arcs& arcs, const double* values, int32_t k, int32_t* members,
            double* value, const StopCheck* stop, WalkForm form,
            WalkCounters& counters, RowStore store) {
  // Later code relies on this: SubtreeSkips divides by k - 2.
  if (k <= 2) return;
  WorkMeter meter(stop);
  if (store == RowStore::Automatic) {
    store = Arcs::kSparse ? RowStore::Lists : RowStore::BitRows;
  }
  // The second operand runs the whole search when it can, so the order matters: CopiedLists must
  // not reach it, and falls through to the copy below.
  if (store == RowStore::Lists &&
      walkInColumns(arcs, values, k, members, value, meter, form, counters)) {
    return;
  }
  if (store == RowStore::BitRows) {
    OutRows<Arcs> rows(arcs, &meter);
    walk(rows, values, k, members, value, meter, form, counters);
  } else {
    ArcLists lists(arcs, meter);
    walk(lists, values, k, members, value, meter, form, counters);
  }
}

// Breadth-first search over places in members, not over nodes, so the scratch depends on k and not
// on n.
template <class Arcs>
int32_t isConnected(const Arcs& arcs, int32_t k, const int32_t* members) {
  // Also keeps k = 0 from writing state[0] of an empty vector.
  if (k <= 1) return 1;
  // Only the first place of a node can be reached: a repeat never is.
  std::vector<std::uint8_t> state(static_cast<std::size_t>(k), 0);
  // Must come before the search, which would mark both places of a repeat: for {0, 3, 3} with arc
  // 0 -> 3 it would count 3 reached and answer 1.
  for (int32_t i = 1; i < k; ++i) {
    for (int32_t j = 0; j < i; ++j) {
      if (members[j] == members[i]) return 0;
    }
  }
  std::vector<int32_t> queue(static_cast<std::size_t>(k));
  state[0] = 1;
  queue[0] = 0;
  int32_t reached = 1;
  // reached is both the count and the queue's end. For members {0, 4, 2} with arcs 0 -> 2 and 2 ->
  // 4, the queue becomes 0, 2, 1 and reached ends at 3. A place is marked when queued, so k slots
  // are enough.
  for (int32_t next = 0; next < reached; ++next) {
    const int32_t from = members[queue[next]];
    for (int32_t i = 1; i < k; ++i) {
      if (state[i] == 0 && arcs.hasArc(from, members[i])) {
        state[i] = 1;
        queue[reached++] = i;
      }
    }
  }
  return reached == k ? 1 : 0;
}

}  // namespace

void searchInForm(int32_t n, const Adjacency& adjacency, const double* values,
                  int32_t k, int32_t* members, double* value,
                  const StopCheck* stop, WalkForm form, WalkCounters* counters,
                  RowStore store) {
  WalkCounters local;
  // A null counters still needs somewhere to count, so search can take a plain reference.
  WalkCounters& count = counters != nullptr ? *counters : local;
  withArcs(n, adjacency, [&](const auto& arcs) {
    search(arcs, values, k, members, value, stop, form, count, store);
  });
}

}  // namespace detail

Adjacency Adjacency::doubles(const double* entries) {
  Adjacency a;
  // entries is a void pointer, so form alone records the element type and must match it.
  a.form = Form::Doubles;
  a.entries = entries;
  return a;
}

Adjacency Adjacency::logicals(const std::uint8_t* entries) {
  Adjacency a;
  a.form = Form::Logicals;
  a.entries = entries;
  return a;
}

Adjacency Adjacency::sparseDoubles(std::size_t rows,
                                   const std::size_t* columnStarts,
                                   const std::size_t* rowIndices,
                                   const double* entries) {
  Adjacency a;
  a.form = Form::SparseDoubles;
  a.entries = entries;
  a.rows = rows;
  a.columnStarts = columnStarts;
  a.rowIndices = rowIndices;
  return a;
}

Adjacency Adjacency::sparseLogicals(std::size_t rows,
                                    const std::size_t* columnStarts,
                                    const std::size_t* rowIndices,
                                    const std::uint8_t* entries) {
  // The entries are not doubles, so null stands in until both form and entries are replaced below.
  Adjacency a = sparseDoubles(rows, columnStarts, rowIndices, nullptr);
  a.form = Form::SparseLogicals;
  a.entries = entries;
  return a;
}

int32_t isSubsetConnected(int32_t n, const Adjacency& adjacency, int32_t k,
                          const int32_t* members) {
  return detail::withArcs(n, adjacency, [&](const auto& arcs) {
    return detail::isConnected(arcs, k, members);
  });
}

void searchConnectedSubset(int32_t n, const Adjacency& adjacency,
                           const double* values, int32_t k, int32_t* members,
                           double* value, const StopCheck* stop) {
  detail::searchInForm(n, adjacency, values, k, members, value, stop,
                       detail::WalkForm::Skipping, nullptr);
}

int32_t isSubsetConnected(int32_t n, const double* matrix, int32_t k,
                          const int32_t* members) {
  return isSubsetConnected(n, Adjacency::doubles(matrix), k, members);
}

void searchConnectedSubset(int32_t n, const double* matrix,
                           const double* values, int32_t k, int32_t* members,
                           double* value) {
  // stop keeps its null default, so a search through this overload cannot be called off.
  searchConnectedSubset(n, Adjacency::doubles(matrix), values, k, members,
                        value);
}

}  // namespace zentrova
