# A thin front over CMake; every target installs what it needs first.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CMAKE ?= cmake

.PHONY: all deps configure build test run format clean

all: build

deps:
	@scripts/install-deps

configure: deps
	$(CMAKE) --preset dev -B $(BUILD_DIR)

build: configure
	$(CMAKE) --build $(BUILD_DIR) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

run: build
	@echo "The window is not there yet; the scheduling core is built in $(BUILD_DIR)."

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD_DIR)
