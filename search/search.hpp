// Zentrova search core: best connected k-node group containing node 0.
//
// Plain functions over plain arrays; no host knowledge, no global state.
// Node indices are 0-based 32-bit integers. The adjacency matrix is n*n
// doubles in column-major order: there is an arc from node m to node v when
// matrix[v + n*m] > 0 (zero, -0, negative and NaN entries are no arcs).
// Every routine is safe to call from several threads at once on shared
// read-only inputs, each caller with its own incumbent.
#ifndef ZENTROVA_SEARCH_HPP
#define ZENTROVA_SEARCH_HPP

#include <cstddef>
#include <cstdint>
#include <exception>

namespace zentrova {

// Returns 1 when every one of the k members is reached from members[0] by
// arcs that run between members only (directed reachability), else 0.
//   members: k distinct node indices in 0..n-1, k >= 1; read only.
//   k == 1 gives 1. The diagonal plays no part; a later repeat of a member
//   is never reached, so a list with repeats gives 0.
// Cost: O(k^2) matrix reads, O(k) scratch.
// Throws std::bad_alloc when the scratch cannot be allocated.
int32_t isSubsetConnected(int32_t n, const double* matrix, int32_t k,
                          const int32_t* members);

// Walks the k-member lists that contain node 0 in lexicographic order and
// raises the incumbent (*value, members) to every connected list whose value
// sum, added in member order from 0.0, is strictly greater than *value.
//   values: n doubles; node i has values[i]. matrix and values: read only.
//   members: k entries; only positions 1..k-1 are written, never read.
//   value: read and written in place.
// The walk begins after every list whose first k-1 members are 0..k-2; a
// list whose sum does not beat *value (an equal sum or NaN never does), or
// that becomes the incumbent, cuts off the lists behind it that share its
// prefix. With values non-increasing from node 1 on this yields the best
// connected group; the order is neither checked nor established. A sum
// that overflows along the way is what it is: +inf beats every finite
// incumbent, -inf none, whatever the values after it.
// Limits: k <= 2 (returns at once, nothing examined), or 3 <= k <= n-1.
// Cost: the walk is settled a run at a time (a run: the candidates in
// which only the last member moves). A run whose first candidate does not
// beat the incumbent costs O(k - r), r the member just raised, for the
// prefix sums. Any other run adds O(k) arc tests per prefix member that
// changed, for the members reached from node 0 (kept per prefix length),
// and the search for its first exit: over a full matrix, O(k) word
// operations per 64 last members scanned in n-bit rows; over a sparse one,
// O(64 log_64 n) value comparisons and O(k log degree) for the first
// out-neighbour, plus, when some prefix member is not reached yet, a walk
// over the reached members' out-neighbours up to the first pruned one.
// Before a run, the part of the walk at each depth d (the lists to come that
// keep c[0..d-1]) is settled by one comparison when none of its lists can be
// connected with a sum that beats the incumbent: a member lies farther than k-1
// arcs from node 0 (sparse input), or, for a part of at most 32 members to add
// once the walk has done 64n steps (4n if n <= 2^16 and an answer may spend
// n), growing connected sets from the kept members through the nodes that may
// be in such a list, best value first, finds none; else a search in layers
// through the kept members and the nodes at or above c[d] finds a kept member
// out of reach or bounds every sum below the incumbent (a greedy bound under
// the layers' limits, and one through the nodes on a path to the kept member
// reached last, with a margin for rounding); a member passes at once over the
// nodes that such a search did not reach, and, after two parts in a row left a
// kept member out of reach, over the nodes on no way to it. Those searches cost
// work that follows the arcs they visit, kept within a little plus a share of
// the walk's own work plus half of what their skips saved, and a share of the
// work of walking the part they would settle (a search reads no row that would
// take it past its share); over a sparse matrix none is asked before the walk
// has done 32,768 steps (or as many as its lists hold entries). Over a sparse
// matrix, a stretch of runs whose prefix has a member that far, each of which
// can only step on, is passed over in O(64 log_64 n). So the work follows the
// prefixes that can still connect and beat the incumbent, not every list whose
// sum beats it, nor the node count.
//
// Memory: the fixed arrays are taken before the walk starts; the nodes found
// around node 0, the value minima and the copies of columns grow as the walk
// looks further. When memory cannot be had the search throws std::bad_alloc,
// with the incumbent as it was last raised (not a final answer, as with a
// stop). In all:
//   full matrix: n*n bits reserved for out-neighbour bitsets, of which only
//     the rows of nodes the walk visits are built (and touched);
//   square sparse matrix: its columns are read in place as they are first
//     visited, and only those that store entries that are no arcs are
//     copied (8 bytes per arc of theirs); other shapes: 4 bytes per arc
//     and 8 per node for a copy;
//   and for either, about 2.3 bytes per node (one state byte per column;
//   bits for the ball, for the nodes the searches in layers see and mark
//   and for the ways to a kept member; value minima and maxima), 4 per
//   node within k-1 arcs of node 0 and per node a search in layers enters
//   (over a full matrix, 4 per node for those from the first search), 4
//   per node up to the last one a growth may add, 12 per node it looks
//   at, 4 per arc from a node it enters to one it may add or a kept
//   member, and O(k) for the walk.
void searchConnectedSubset(int32_t n, const double* matrix,
                           const double* values, int32_t k, int32_t* members,
                           double* value);

// A view of an adjacency matrix in any of the host's storage forms, read
// in column-major order as n*n entries: entry p = v + n*m (m -> v) is the
// p-th element of the stored matrix counted down its columns. The view
// borrows the caller's arrays and copies nothing.
struct Adjacency {
  enum class Form { Doubles, Logicals, SparseDoubles, SparseLogicals };

  // Full storage: an arc where the double entry is > 0, or where the
  // logical entry is nonzero.
  static Adjacency doubles(const double* entries);
  static Adjacency logicals(const std::uint8_t* entries);
  // Compressed sparse columns, as MATLAB and Octave keep a sparse matrix
  // of `rows` rows: the stored entries of column c are at positions
  // columnStarts[c] .. columnStarts[c+1]-1, with ascending row indices.
  // Entries not stored are zero (no arc).
  static Adjacency sparseDoubles(std::size_t rows,
                                 const std::size_t* columnStarts,
                                 const std::size_t* rowIndices,
                                 const double* entries);
  static Adjacency sparseLogicals(std::size_t rows,
                                  const std::size_t* columnStarts,
                                  const std::size_t* rowIndices,
                                  const std::uint8_t* entries);

  Form form = Form::Doubles;
  const void* entries = nullptr;
  std::size_t rows = 0;
  const std::size_t* columnStarts = nullptr;
  const std::size_t* rowIndices = nullptr;
};

// Asked now and then during a search (every few microseconds of work);
// returning true stops it: the search throws SearchStopped, leaving the
// incumbent as it was last raised, which is not a final answer.
struct StopCheck {
  bool (*requested)(void* context) = nullptr;
  void* context = nullptr;
};

struct SearchStopped : std::exception {
  const char* what() const noexcept override { return "search stopped"; }
};

// The same contracts over any adjacency form; a square sparse matrix is
// read in place, column by column as the walk visits nodes (other shapes
// are copied in O(n + stored entries)), as described above.
int32_t isSubsetConnected(int32_t n, const Adjacency& adjacency, int32_t k,
                          const int32_t* members);
void searchConnectedSubset(int32_t n, const Adjacency& adjacency,
                           const double* values, int32_t k, int32_t* members,
                           double* value, const StopCheck* stop = nullptr);

// The best connected group of k nodes around a seed: of all sets of k
// nodes that contain `seed` and whose every member is reached from it
// along arcs between members (arcs followed in their direction), one whose
// value is the largest, a value being the sum of the members' values added
// in ascending node order from 0.0. Among groups of equal value, the one
// whose members, ascending, come first in lexicographic order.
//   Writes the members, ascending, to members[0..k-1] and the value to
//   *value, and returns true; returns false, writing -1 to every member
//   and -inf to *value, when the seed reaches fewer than k nodes, when k
//   < 1 or when seed is not in 0..n-1.
//   values: n doubles, finite (with NaN or infinite values the search
//   still ends, but no bound is used and a NaN sum never wins).
// An exact search of its own (not the walk above): the nodes within k-1
// arcs of the seed, depth-first branch and bound over the connected sets
// grown from the seed, each reached once, from a greedy group improved by
// swaps, with bounds safe under rounding (none when k times the largest
// magnitude could pass DBL_MAX / 2). Cost: O(n + arcs) to read the
// adjacency (O(n^2) for full storage), then, in the worst case, work
// exponential in k over the nodes within k-1 arcs of the seed.
// Throws SearchStopped when stop says so, std::bad_alloc without memory.
bool findBestGroup(int32_t n, const Adjacency& adjacency, const double* values,
                   int32_t k, int32_t seed, int32_t* members, double* value,
                   const StopCheck* stop = nullptr);

// findBestGroup for each of seedCount seeds, the adjacency read once:
// seed i's group in members[i*k .. i*k+k-1] and its value in values[i]
// (groupValues). The seeds are shared among up to `threads` threads: the
// calling thread and, once it has done some work (2^16 steps) with seeds
// left, threads-1 helpers (fewer when there are fewer seeds; threads <= 1:
// the calling thread alone). Each answer is the same whatever the thread
// count. Only the calling thread asks `stop`; the helpers end at its word.
// A failure in any thread (SearchStopped, std::bad_alloc) is thrown from the
// calling thread once all have ended. A call on the calling thread alone
// keeps its working memory for the next such call when it is small (n up
// to 2^20, balls up to 2^16 nodes and arcs), so that a run of small calls
// allocates nothing after the first.
void findBestGroups(int32_t n, const Adjacency& adjacency, const double* values,
                    int32_t k, const int32_t* seeds, int32_t seedCount,
                    int32_t threads, int32_t* members, double* groupValues,
                    const StopCheck* stop = nullptr);

}  // namespace zentrova

#endif  // ZENTROVA_SEARCH_HPP
