// The MATLAB stand-in's matrix and MEX functions over plain C++ arrays,
// and the harness that calls the gateway as the host does.
#include "standin.hpp"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace standin {
namespace {

// Arrays from mxCreateDoubleMatrix that the host side still owns. Each entry must be a live
// pointer, since call deletes whatever is left here when the gateway has finished.
std::vector<mxArray*>& madeArrays() {
  static std::vector<mxArray*> arrays;
  return arrays;
}

std::vector<std::string>& misuses() {
  static std::vector<std::string> list;
  return list;
}

// Records and carries on, so that one call can gather several misuses.
void misuse(const std::string& what) { misuses().push_back(what); }

// A misuse after which MATLAB ends the MEX file and returns to its
// prompt: recorded, and the call ends as mexErrMsgIdAndTxt ends it.
[[noreturn]] void endCall(const std::string& what) {
  misuse(what);
  throw MexError("standin:misusedAccessor", what);
}

bool isLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// MATLAB's message identifiers: a component and a mnemonic, or several
// components, separated by colons; each field a letter, then letters,
// digits and underscores. An empty identifier is allowed too.
bool isMessageIdentifier(const std::string& id) {
  if (id.empty()) return true;
  std::size_t fields = 0;
  std::size_t start = 0;
  while (true) {
    // find gives npos when no colon is left, and min turns that into the end of the text. In
    // "a:b1" the fields are [0, 1) and [2, 4), and the count of 2 passes; "a" alone stops at 1 and
    // fails.
    const std::size_t end = std::min(id.find(':', start), id.size());
    // An empty field, as in "a::b" or after the last colon of "a:", has end == start; testing that
    // first keeps id[start] inside the text.
    if (end == start || !isLetter(id[start])) return false;
    for (std::size_t i = start + 1; i < end; ++i) {
      if (!isLetter(id[i]) && !isDigit(id[i]) && id[i] != '_') return false;
    }
    ++fields;
    if (end == id.size()) break;
    start = end + 1;
  }
  return fields >= 2;
}

// Everything an input holds, as bytes, to see that a call left it alone.
std::string contents(const mxArray& a) {
  std::string bytes;
  // Bytes rather than values are compared: a NaN left alone still matches itself, and a 0.0
  // overwritten with -0.0 counts as a change.
  auto add = [&bytes](const void* data, std::size_t size) {
    bytes.append(static_cast<const char*>(data), size);
  };
  add(a.doubles.data(), a.doubles.size() * sizeof(double));
  add(a.logicals.get(), a.logicalCount * sizeof(mxLogical));
  add(a.columnStarts.data(), a.columnStarts.size() * sizeof(mwIndex));
  add(a.rowIndices.data(), a.rowIndices.size() * sizeof(mwIndex));
  return bytes;
}

}  // namespace

Array doubles(std::size_t rows, std::size_t columns,
              std::vector<double> entries) {
  auto a = std::make_shared<mxArray>();
  a->rows = rows;
  a->columns = columns;
  // Pads a short list with zeros and cuts a long one, so doubles(2, 2, {1}) stores 1, 0, 0, 0.
  entries.resize(rows * columns);
  a->doubles = std::move(entries);
  return a;
}

Array scalar(double value) { return doubles(1, 1, {value}); }

Array row(std::vector<double> entries) {
  // Read before the move, because the order in which a call's arguments are evaluated is
  // unspecified.
  const std::size_t count = entries.size();
  return doubles(1, count, std::move(entries));
}

Array logicals(std::size_t rows, std::size_t columns,
               const std::vector<int>& entries) {
  auto a = std::make_shared<mxArray>();
  a->className = "logical";
  a->numeric = false;
  a->rows = rows;
  a->columns = columns;
  a->logicalCount = rows * columns;
  // The trailing () clears the elements, so positions beyond the end of entries stay false.
  a->logicals.reset(new mxLogical[a->logicalCount]());
  for (std::size_t i = 0; i < a->logicalCount && i < entries.size(); ++i) {
    a->logicals[i] = entries[i] != 0;
  }
  return a;
}

Array sparse(std::size_t rows, std::size_t columns,
             const std::vector<double>& entries, bool logical) {
  // Column c owns the stored entries from starts[c] up to, not including, starts[c + 1], so there
  // are columns + 1 starts. A 2 by 2 matrix from {5, 0, 0, 7} gives starts 0, 1, 2, indices 0, 1
  // and stored 5, 7.
  std::vector<mwIndex> starts{0};
  std::vector<mwIndex> indices;
  std::vector<double> stored;
  for (std::size_t c = 0; c < columns; ++c) {
    for (std::size_t r = 0; r < rows; ++r) {
      // Indexed without padding, so entries must hold at least rows * columns values. A NaN
      // differs from 0.0 and is stored.
      const double entry = entries[c * rows + r];
      if (entry != 0.0) {
        indices.push_back(r);
        stored.push_back(logical ? 1.0 : entry);
      }
    }
    starts.push_back(indices.size());
  }
  Array a = sparseStored(rows, columns, std::move(starts), std::move(indices),
                         std::move(stored));
  if (logical) {
    a->className = "logical";
    a->numeric = false;
    // The count has to be taken before doubles is cleared. Zeros were dropped above, so every
    // stored logical is true.
    a->logicalCount = a->doubles.size();
    a->logicals.reset(new mxLogical[a->logicalCount]());
    std::fill(a->logicals.get(), a->logicals.get() + a->logicalCount, true);
    a->doubles.clear();
  }
  return a;
}

// Takes the three lists as they come, without checking that they fit each other; explicit zeros
// among the entries stay stored.
Array sparseStored(std::size_t rows, std::size_t columns,
                   std::vector<mwIndex> columnStarts,
                   std::vector<mwIndex> rowIndices,
                   std::vector<double> entries) {
  auto a = std::make_shared<mxArray>();
  a->sparse = true;
  a->rows = rows;
  a->columns = columns;
  a->columnStarts = std::move(columnStarts);
  a->rowIndices = std::move(rowIndices);
  a->doubles = std::move(entries);
  return a;
}

Array ofClass(const std::string& className, bool numeric, std::size_t rows,
              std::size_t columns) {
  auto a = std::make_shared<mxArray>();
  a->className = className;
  a->numeric = numeric;
  a->rows = rows;
  a->columns = columns;
  // Filled whatever the class, so mxGetScalar reads 1 from any nonempty array made here.
  a->doubles.assign(rows * columns, 1.0);
  return a;
}

Array complexDoubles(std::size_t rows, std::size_t columns) {
  Array a = doubles(rows, columns, std::vector<double>(rows * columns, 1.0));
  a->complex = true;
  return a;
}

std::vector<Array> call(int nlhs, const std::vector<Array>& inputs) {
  constexpr int kSlots = 8;  // room past nlhs, to see nothing is stored there
  // Null marks a slot the gateway did not set. Only these slots are looked at afterwards, so nlhs
  // must not exceed kSlots.
  mxArray* plhs[kSlots] = {};
  std::vector<const mxArray*> prhs;
  std::vector<std::string> before;
  for (const auto& input : inputs) {
    prhs.push_back(input.get());
    before.push_back(contents(*input));
  }
  auto freeMade = [] {
    for (mxArray* a : madeArrays()) delete a;
    madeArrays().clear();
  };
  auto checkInputs = [&] {
    for (std::size_t i = 0; i < inputs.size(); ++i) {
      if (contents(*inputs[i]) != before[i]) {
        misuse("input " + std::to_string(i + 1) + " was written to");
      }
    }
  };
  const GatewayHook hook = gatewayHook();
  try {
    // The hook brackets mexFunction alone: the snapshots are already taken, and comparing and
    // freeing come after hook(false), so a condition it sets does not reach the harness's own
    // work.
    if (hook != nullptr) hook(true);
    mexFunction(nlhs, plhs, static_cast<int>(prhs.size()), prhs.data());
    if (hook != nullptr) hook(false);
  } catch (const MexError&) {
    if (hook != nullptr) hook(false);
    checkInputs();
    // Nothing is returned on an error, so arrays already stored in plhs are freed along with the
    // rest.
    freeMade();
    throw;
  }
  checkInputs();
  // A MEX file may store its first output even when none is asked for. With nlhs 0 slot 0 is
  // therefore allowed, and with nlhs 2 slots 0 and 1 are.
  const int returned = std::max(nlhs, 1);
  std::vector<Array> outputs;
  for (int i = 0; i < kSlots; ++i) {
    if (plhs[i] == nullptr) continue;
    // The lookup turns down an input passed back as an output, an array already destroyed, and one
    // array stored in two slots, since the first slot takes it off the list.
    auto made = std::find(madeArrays().begin(), madeArrays().end(), plhs[i]);
    if (i >= returned || made == madeArrays().end()) {
      misuse("output " + std::to_string(i + 1) + " stored wrongly");
      continue;
    }
    // Ownership passes from the list to the shared_ptr; left on the list, the array would be
    // deleted again by freeMade below.
    madeArrays().erase(made);
    outputs.emplace_back(plhs[i]);
  }
  freeMade();
  return outputs;
}

// Set by assigning through the reference, and kept across calls until assigned again.
GatewayHook& gatewayHook() {
  static GatewayHook hook = nullptr;
  return hook;
}

InterruptQuery& interruptQuery() {
  static InterruptQuery query;
  return query;
}

std::vector<std::string> takeMisuses() {
  std::vector<std::string> taken;
  // The swap hands over the list and leaves an empty one, so each misuse is reported once.
  taken.swap(misuses());
  return taken;
}

std::size_t liveHostArrays() { return madeArrays().size(); }

}  // namespace standin

using standin::endCall;
using standin::misuse;

extern "C" {

bool mxIsNumeric(const mxArray* pm) { return pm->numeric; }
bool mxIsDouble(const mxArray* pm) { return pm->className == "double"; }
bool mxIsLogical(const mxArray* pm) { return pm->className == "logical"; }
bool mxIsComplex(const mxArray* pm) { return pm->complex; }
bool mxIsSparse(const mxArray* pm) { return pm->sparse; }
const char* mxGetClassName(const mxArray* pm) { return pm->className.c_str(); }

size_t mxGetNumberOfElements(const mxArray* pm) {
  return pm->rows * pm->columns;
}
size_t mxGetM(const mxArray* pm) { return pm->rows; }
size_t mxGetN(const mxArray* pm) { return pm->columns; }
mwSize mxGetNumberOfDimensions(const mxArray* /*pm*/) { return 2; }
const mwSize* mxGetDimensions(const mxArray* pm) {
  // Refreshed at each query in a member of the array, so the returned pointer stays valid as long
  // as the array lives.
  pm->dimensions[0] = pm->rows;
  pm->dimensions[1] = pm->columns;
  return pm->dimensions;
}

int mxGetString(const mxArray* pm, char* str, mwSize strlen) {
  if (pm->className != "char" || strlen == 0) return 1;
  // One byte is kept for the null, and strlen is at least 1 here, so the subtraction cannot wrap.
  // "abc" fits in 4 bytes and returns 0; in 3 bytes it becomes "ab" and returns 1.
  const std::size_t copied = std::min(pm->text.size(), strlen - 1);
  std::memcpy(str, pm->text.data(), copied);
  str[copied] = '\0';
  return copied == pm->text.size() ? 0 : 1;
}

double mxGetScalar(const mxArray* pm) {
  if (pm->sparse || mxGetNumberOfElements(pm) == 0) {
    misuse("mxGetScalar on a sparse or empty array");
    return 0.0;
  }
  if (pm->logicals) return pm->logicals[0] ? 1.0 : 0.0;
  return pm->doubles[0];
}

#if MX_HAS_INTERLEAVED_COMPLEX
mxDouble* mxGetDoubles(const mxArray* pa) {
  if (!mxIsDouble(pa) || pa->complex)
    endCall("mxGetDoubles on a non-real-double");
  // Points into the array's own storage, so a write through it to an input shows up in call's
  // comparison.
  return const_cast<mxDouble*>(pa->doubles.data());
}
#endif

// In the separate complex API mxGetPr gives the real part of a complex
// array; in the interleaved one, MATLAB ends the MEX file.
double* mxGetPr(const mxArray* pm) {
  if (!mxIsDouble(pm)) misuse("mxGetPr on a non-double");
  if (pm->complex && MX_HAS_INTERLEAVED_COMPLEX) {
    endCall("mxGetPr on a complex array (interleaved complex API)");
  }
  return const_cast<double*>(pm->doubles.data());
}

mxLogical* mxGetLogicals(const mxArray* array_ptr) {
  if (!mxIsLogical(array_ptr)) misuse("mxGetLogicals on a non-logical");
  return array_ptr->logicals.get();
}

// MATLAB gives NULL for a full array.
mwIndex* mxGetJc(const mxArray* pm) {
  if (!pm->sparse) {
    misuse("mxGetJc on a full array");
    return nullptr;
  }
  return const_cast<mwIndex*>(pm->columnStarts.data());
}

mwIndex* mxGetIr(const mxArray* pm) {
  if (!pm->sparse) {
    misuse("mxGetIr on a full array");
    return nullptr;
  }
  return const_cast<mwIndex*>(pm->rowIndices.data());
}

mxArray* mxCreateDoubleMatrix(mwSize m, mwSize n, mxComplexity ComplexFlag) {
  if (ComplexFlag != mxREAL) misuse("complex output");
  auto* a = new mxArray();
  a->rows = m;
  a->columns = n;
  a->doubles.assign(m * n, 0.0);
  // Registered so that call can recognise it as an output, or free it if the gateway neither
  // returns nor destroys it.
  standin::madeArrays().push_back(a);
  return a;
}

void mxDestroyArray(mxArray* pm) {
  auto& made = standin::madeArrays();
  const auto found = std::find(made.begin(), made.end(), pm);
  // Inputs belong to their shared_ptr, so deleting one here would free it twice. A second destroy
  // of the same array also ends up here, as the first took it off the list.
  if (found == made.end()) {
    misuse("mxDestroyArray on an array the gateway did not make");
    return;
  }
  made.erase(found);
  delete pm;
}

// Knows one function, maxNumCompThreads, which answers 4.
int mexCallMATLAB(int nlhs, mxArray* plhs[], int nrhs, mxArray* /*prhs*/[],
                  const char* functionName) {
  if (std::strcmp(functionName, "maxNumCompThreads") != 0 || nlhs != 1 ||
      nrhs != 0) {
    misuse(std::string("mexCallMATLAB of ") + functionName);
    return 1;
  }
  // Made like any other array, so the gateway may destroy it, and call frees it otherwise.
  plhs[0] = mxCreateDoubleMatrix(1, 1, mxREAL);
  plhs[0]->doubles[0] = 4;
  return 0;
}

void mexErrMsgIdAndTxt(const char* errorid, const char* errormsg, ...) {
  // A malformed identifier is recorded, but the error is still raised with it.
  if (!standin::isMessageIdentifier(errorid)) {
    misuse(std::string("error identifier \"") + errorid + "\" is malformed");
  }
  char text[1024];
  va_list args;
  va_start(args, errormsg);
  // Cuts the message to 1023 characters and a null. MexError copies the text, so it outlives this
  // buffer.
  std::vsnprintf(text, sizeof text, errormsg, args);
  va_end(args);
  throw standin::MexError(errorid, text);
}

// MATLAB's interrupt query, which MATLAB's headers leave undeclared.
bool utIsInterruptPending(void) {
  auto& query = standin::interruptQuery();
  // Counted before the comparison: with pendingAfter 2 the first two queries answer false and the
  // third true, and with 0 the first is already true. The count runs on across gateway calls until
  // a test resets it.
  ++query.asked;
  if (query.throws) throw std::runtime_error("stand-in fault");
  return query.pendingAfter >= 0 && query.asked > query.pendingAfter;
}

}  // extern "C"
