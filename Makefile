# Front door: `make` builds, `make demo` runs the worked example in Octave,
# `make test` runs every test. Each first installs what it needs.
BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
OCTAVE := octave-cli --no-gui --norc --quiet --no-window-system

BUILD_PACKAGES := g++ make cmake libgtest-dev octave liboctave-dev

.PHONY: all deps build demo test clean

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

clean:
	rm -rf $(BUILD_DIR)
