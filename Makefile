# A thin front over CMake; every target installs what it needs first.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CMAKE ?= cmake
SANITIZE_DIR ?= $(BUILD_DIR)-asan
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_FLAGS ?=
PREFIX ?= $(HOME)/.local

.PHONY: all deps configure build sanitize-build test fuzz bench install \
  uninstall run format clean

all: build

deps:
	@scripts/install-deps

configure: deps
	$(CMAKE) --preset dev -B $(BUILD_DIR)

build: configure
	$(CMAKE) --build $(BUILD_DIR) -j $(JOBS)

# The same build under AddressSanitizer and UBSan, leak checking on; the
# settings are built into its executables, so plain ctest there works too.
sanitize-build: deps
	$(CMAKE) --preset dev -B $(SANITIZE_DIR) -DALGORITHM5_SANITIZE=address,undefined
	$(CMAKE) --build $(SANITIZE_DIR) -j $(JOBS)

test: build sanitize-build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)
	ctest --test-dir $(SANITIZE_DIR) --output-on-failure -j $(JOBS)

# libFuzzer on the loader and the dispatcher for FUZZ_SECONDS. What it finds
# goes to a work corpus in FUZZ_DIR; fuzz/corpus only seeds it. Crashes land
# in FUZZ_DIR/artifacts. Extra libFuzzer flags: FUZZ_FLAGS=-fork=8.
fuzz: deps
	$(CMAKE) --preset dev -B $(FUZZ_DIR) -DCMAKE_CXX_COMPILER=clang++-14 \
	  -DALGORITHM5_SANITIZE=fuzzer-no-link,address,undefined \
	  -DALGORITHM5_FUZZ=ON -DALGORITHM5_TESTS=OFF -DALGORITHM5_UI=OFF
	$(CMAKE) --build $(FUZZ_DIR) -j $(JOBS)
	mkdir -p $(FUZZ_DIR)/corpus $(FUZZ_DIR)/artifacts
	$(FUZZ_DIR)/fuzz/source_fuzzer -max_total_time=$(FUZZ_SECONDS) -timeout=10 \
	  -dict=fuzz/source.dict -artifact_prefix=$(FUZZ_DIR)/artifacts/ \
	  $(FUZZ_FLAGS) $(FUZZ_DIR)/corpus fuzz/corpus

# Every figure beside its floor, measured in the same run.
bench: build
	$(CMAKE) --build $(BUILD_DIR) --target bench

# The program and its data in PREFIX/lib/algorithm5, a link in PREFIX/bin, a
# menu entry and an icon in PREFIX/share. An existing data file is kept.
install: build
	$(CMAKE) --install $(BUILD_DIR) --prefix $(abspath $(PREFIX))

# Removes what the last install wrote, never the data file.
uninstall:
	$(CMAKE) --build $(BUILD_DIR) --target uninstall

# Started here, so that Optim_5.txt lands in the current directory.
run: build
	$(BUILD_DIR)/ui/algorithm5

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(FUZZ_DIR)
