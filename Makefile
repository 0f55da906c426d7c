# Front door: `make` builds, `make demo` runs the worked example in Octave,
# `make test` runs every test, `make dist` writes the release files.
# `make fuzz` and `make bench` are for speed and sameness work (`make bench`
# also rewrites doc/performance.md and its charts). Each first installs what
# it needs.
BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
OCTAVE := octave-cli --no-gui --norc --quiet --no-window-system

FUZZ_SECONDS ?= 30

BUILD_PACKAGES := g++ clang make cmake ninja-build libgtest-dev octave liboctave-dev octave-doctest
FUZZ_PACKAGES := clang libclang-rt-14-dev make cmake
LINT_PACKAGES := clang-format clang-tidy
BENCH_PACKAGES := g++ make cmake libbenchmark-dev octave liboctave-dev gnuplot-nox valgrind

.PHONY: all deps build demo test dist sanitize tsan lint fuzz fuzz-one bench chart page clean

all: build

deps:
	@sh tools/require-packages $(BUILD_PACKAGES)

$(BUILD_DIR)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release

build: deps $(BUILD_DIR)/CMakeCache.txt
	cmake --build $(BUILD_DIR) -j $(JOBS)

demo: build
	cd toolbox/examples && $(OCTAVE) --eval "addpath('$(abspath $(BUILD_DIR))/toolbox'); zentrova_demo"

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

# The Octave package and the MATLAB toolbox zip, into dist/.
dist: build
	cmake --build $(BUILD_DIR) --target dist

# The C++ tests under address, undefined-behaviour and leak checking, and
# under ThreadSanitizer (presets in CMakePresets.json).
sanitize: deps
	cmake --preset sanitize
	cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize -j $(JOBS)

tsan: deps
	cmake --preset tsan
	cmake --build --preset tsan -j $(JOBS)
	ctest --preset tsan -j $(JOBS)

# clang-format must leave every C++ file as it is, and clang-tidy's
# bug-finding checks (.clang-tidy) must pass on the core and the gateway.
CXX_SOURCES = $(shell git ls-files '*.cpp' '*.hpp')
lint: build
	@sh tools/require-packages $(LINT_PACKAGES)
	clang-format --dry-run --Werror $(CXX_SOURCES)
	clang-tidy --quiet -p $(BUILD_DIR) search/search.cpp search/best_groups.cpp gateway/mex_gateway.cpp gateway/best_gateway.cpp

# The fast and literal forms compared on fuzzed input, under the address
# and undefined-behaviour sanitizers, for FUZZ_SECONDS; then as long with
# the core built to ask about every part at every chance.
fuzz:
	@sh tools/require-packages $(FUZZ_PACKAGES)
	$(MAKE) fuzz-one FUZZ_DIR=build-fuzz FUZZ_ASK=OFF
	$(MAKE) fuzz-one FUZZ_DIR=build-fuzz-asking FUZZ_ASK=ON

fuzz-one:
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DZENTROVA_BUILD_FUZZ=ON -DZENTROVA_BUILD_TESTS=OFF -DZENTROVA_ASK_EVERY_PART=$(FUZZ_ASK) \
	  -DZENTROVA_BUILD_OCTAVE=OFF -DZENTROVA_BUILD_MATLAB=OFF
	cmake --build $(FUZZ_DIR) -j $(JOBS)
	mkdir -p $(FUZZ_DIR)/corpus
	$(FUZZ_DIR)/tests/fuzz/zentrova_fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=6000 \
	  -print_final_stats=1 $(FUZZ_DIR)/corpus tests/fuzz/seeds

# Google Benchmark of every form per family, the large sparse graphs with
# the search's memory, the networks with hubs beside release 0.2.0 (calls
# stopped after HUB_DEADLINE seconds; Debian's example networks fetched
# first, their rows left out if that fails; the table
# also in build-bench/hub_bench.md), findBestGroup beside zentrova_best's
# former walk route call by call (either stopped after BEST_DEADLINE
# seconds; the table also in build-bench/best_group_bench.md, drawn in
# build-bench/best_speed.png), the calls beside the tuned ones and DRAWS
# calls drawn at random, each beside 0.2.0 and the landed rule (stopped
# after DRAWN_DEADLINE seconds; build-bench/results/drawn_bench.txt, the
# drawn calls one by one in drawn_calls.csv),
# then the module in Octave (against plain M-code, then alone, then the hub
# benchmark's setup case), then zentrova_best beside a bare call and over
# every seed, and beside glpk solving the mixed-integer program of the
# same question (synthetic graphs, then the real networks, glpk stopped
# after 10 s: the longest part, about 40 minutes). Each writes its figures
# into build-bench/results; from them the charts doc/speed.png,
# doc/hub_speed.png and doc/milp_speed.png are drawn and
# doc/performance.md is written (bench/performance_page.m), with the
# machine and commit of the run. glibc's mmap threshold is fixed for
# host_bench so that every large block the module takes is fresh memory,
# which the peak-memory figures can see.
HUB_DEADLINE ?= 10
DRAWN_DEADLINE ?= 2
DRAWS ?= 300
BEST_DEADLINE ?= 2
RESULTS := $(abspath build-bench/results)
bench: build
	@sh tools/require-packages $(BENCH_PACKAGES)
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DZENTROVA_BUILD_BENCH=ON \
	  -DZENTROVA_BUILD_TESTS=OFF -DZENTROVA_BUILD_OCTAVE=OFF -DZENTROVA_BUILD_MATLAB=OFF
	cmake --build build-bench -j $(JOBS)
	rm -rf $(RESULTS) && mkdir -p $(RESULTS)
	sh bench/run_info.sh "$$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' build-bench/CMakeCache.txt)" \
	  > $(RESULTS)/run.txt
	build-bench/bench/zentrova_bench --benchmark_color=false \
	  --benchmark_out=$(RESULTS)/bench.json --benchmark_out_format=json
	build-bench/bench/zentrova_large_bench --benchmark_color=false \
	  --benchmark_out=$(RESULTS)/large.json --benchmark_out_format=json
	sh bench/fetch_networks.sh build-bench/networks || \
	  echo "networks not fetched: their rows are left out"
	build-bench/bench/zentrova_best_group_bench --deadline=$(BEST_DEADLINE) \
	  --networks=build-bench/networks --markdown=build-bench/best_group_bench.md \
	  --csv=build-bench/best_group_bench.csv
	build-bench/bench/zentrova_hub_bench --deadline=$(HUB_DEADLINE) \
	  --networks=build-bench/networks --markdown=build-bench/hub_bench.md \
	  --csv=$(RESULTS)/hub_bench.csv --setup-case=build-bench/setup_case.txt
	build-bench/bench/zentrova_drawn_bench --deadline=$(DRAWN_DEADLINE) \
	  --networks=build-bench/networks --draws=$(DRAWS) \
	  --csv=$(RESULTS)/drawn_calls.csv > $(RESULTS)/drawn_bench.txt
	cat $(RESULTS)/drawn_bench.txt
	mkdir -p $(RESULTS)/callgrind && valgrind --tool=callgrind --collect-atstart=no \
	  --callgrind-out-file=$(RESULTS)/callgrind/drawn build-bench/bench/zentrova_drawn_bench \
	  --networks=build-bench/networks --draws=$(DRAWS) \
	  --count-instructions=$(RESULTS)/drawn_calls.csv > $(RESULTS)/callgrind/log.txt 2>&1
	build-bench/bench/zentrova_drawn_bench --networks=build-bench/networks --draws=$(DRAWS) \
	  --deadline=$(DRAWN_DEADLINE) --read-instructions=$(RESULTS)/callgrind/drawn \
	  --csv=$(RESULTS)/drawn_instructions.csv > $(RESULTS)/drawn_instructions.txt
	rm -rf $(RESULTS)/callgrind
	cat $(RESULTS)/drawn_instructions.txt
	cd bench && GLIBC_TUNABLES=glibc.malloc.mmap_threshold=131072 \
	  $(OCTAVE) --eval "addpath('$(abspath $(BUILD_DIR))/toolbox'); host_bench('$(RESULTS)')"
	cd bench && $(OCTAVE) --eval "addpath('$(abspath $(BUILD_DIR))/toolbox'); \
	  hub_host_bench('$(abspath build-bench)/setup_case.txt', '$(RESULTS)')"
	cd bench && $(OCTAVE) --eval "addpath('$(abspath $(BUILD_DIR))/toolbox'); best_bench('$(RESULTS)')"
	mkdir -p build-bench/arcs && build-bench/bench/zentrova_best_group_bench \
	  --networks=build-bench/networks --arcs=build-bench/arcs && cd bench && \
	  $(OCTAVE) --eval "addpath('$(abspath $(BUILD_DIR))/toolbox'); milp_bench; \
	  milp_bench(10, '$(abspath build-bench)/arcs', '$(RESULTS)')"
	if command -v gnuplot >/dev/null; then cd bench && $(OCTAVE) --eval \
	  "best_chart('../build-bench/best_group_bench.csv', '../build-bench/best_speed.png')"; \
	  else echo "no gnuplot: build-bench/best_speed.png not drawn"; fi
	$(MAKE) chart page

# Redraws doc/speed.png, doc/hub_speed.png and doc/milp_speed.png (when the
# glpk comparison ran) from the last `make bench` (build-bench/results),
# with Octave and gnuplot.
chart:
	@sh tools/require-packages octave gnuplot-nox
	cd bench && $(OCTAVE) --eval "speed_chart('$(RESULTS)/bench.json', '../doc/speed.png')"
	cd bench && $(OCTAVE) --eval "hub_chart('$(RESULTS)/hub_bench.csv', '../doc/hub_speed.png')"
	if [ -f $(RESULTS)/milp_calls.csv ]; then cd bench && $(OCTAVE) --eval \
	  "milp_chart('$(RESULTS)/milp_calls.csv', '../doc/milp_speed.png')"; fi

# Rewrites doc/performance.md from the last `make bench` (build-bench/results).
page:
	@sh tools/require-packages octave
	cd bench && $(OCTAVE) --eval \
	  "performance_page('$(RESULTS)', 'performance.md.in', '../doc/performance.md')"

clean:
	rm -rf $(BUILD_DIR) build-fuzz build-fuzz-asking build-bench build-sanitize build-tsan dist
