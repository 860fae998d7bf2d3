# A thin front over CMake's presets; every target installs what it needs
# first. The Debian packages are checked only when scripts/install-deps has
# changed since, and each tree is configured only when it has none yet or
# CMakePresets.json has changed: `cmake --build` reconfigures by itself
# when a CMakeLists.txt changes.
CMAKE ?= cmake
CTEST ?= ctest
JOBS ?= $(shell nproc)
TEST ?=
FUZZ_SECONDS ?= 60
FUZZ_FLAGS ?=
FUZZ_CXX ?=
# The schedule benchmark's budget per shop, in seconds.
BENCH_SECONDS ?= 60
PREFIX ?= $(HOME)/.local

# The presets' binary folders.
DEV_DIR := build
ASAN_DIR := build-asan
FUZZ_DIR := build-fuzz
RELEASE_DIR := build-release
STAMPS := .stamps

CTEST_FLAGS := -j $(JOBS) $(if $(TEST),-R '$(TEST)')

.PHONY: all build program check check-asan test fuzz bench install \
  uninstall package run format format-check clean screenshots
# Each step runs its own jobs in parallel, and apt must not run twice at once.
.NOTPARALLEL:

all: build

$(STAMPS)/deps-%: scripts/install-deps
	@scripts/install-deps $*
	@mkdir -p $(STAMPS) && touch $@

# The developer's packages come on top of the program's and of those that
# make its Debian package, which the tests build.
$(STAMPS)/deps-package: $(STAMPS)/deps-build
$(STAMPS)/deps-dev: $(STAMPS)/deps-build $(STAMPS)/deps-package

# A stamp of its own for each configured tree: CMake leaves its cache's
# time alone when nothing in it changed. Configured afresh, as the preset
# has all there is to say, and a tree of an older one (another generator)
# would not configure again otherwise.
$(DEV_DIR)/.configured: PRESET := dev
$(ASAN_DIR)/.configured: PRESET := asan
$(FUZZ_DIR)/.configured: PRESET := fuzz
$(RELEASE_DIR)/.configured: PRESET := release
# Errors and warnings come on standard error; the rest is progress.
%/.configured: CMakePresets.json
	@echo "Configuring $(@D)"
	@$(CMAKE) --preset $(PRESET) --fresh $(CONFIGURE_FLAGS) > /dev/null
	@touch $@

$(DEV_DIR)/.configured $(RELEASE_DIR)/.configured: $(STAMPS)/deps-build
$(ASAN_DIR)/.configured $(FUZZ_DIR)/.configured: $(STAMPS)/deps-dev

# FUZZ_CXX=clang++-15 picks another clang, configuring the tree for it.
$(FUZZ_DIR)/.configured: $(if $(FUZZ_CXX),FORCE)
$(FUZZ_DIR)/.configured: CONFIGURE_FLAGS := \
  $(if $(FUZZ_CXX),-DCMAKE_CXX_COMPILER=$(FUZZ_CXX))

# `make run` may have configured the developer tree before the developer's
# packages were there: configure it again to find them.
$(DEV_DIR)/.dev-packages: $(STAMPS)/deps-dev $(DEV_DIR)/.configured
	@[ $(DEV_DIR)/.configured -nt $(STAMPS)/deps-dev ] || \
	  $(CMAKE) --preset dev
	@touch $@

FORCE:

# The program and its data file, nothing of the tests; ninja shows only what
# the compiler says.
program: $(DEV_DIR)/.configured
	@echo "Building $(DEV_DIR)/ui/algorithm5"
	@$(CMAKE) --build --preset dev --target algorithm5 -- --quiet

# Started here, so that Optim_5.txt lands in the current directory; after
# the window, where the result went (when the program wrote it) and which
# file holds the data. The command is shown as make would show it.
run: program
	@echo $(DEV_DIR)/ui/algorithm5
	@before=$$(stat -L -c '%i %y' Optim_5.txt 2>/dev/null); \
	  $(DEV_DIR)/ui/algorithm5; status=$$?; \
	  after=$$(stat -L -c '%i %y' Optim_5.txt 2>/dev/null); \
	  [ -z "$$after" ] || [ "$$after" = "$$before" ] || \
	    echo "The result is in $(CURDIR)/Optim_5.txt"; \
	  echo "To schedule your own shop, edit $(CURDIR)/$(DEV_DIR)/ui/algorithm5.txt"; \
	  exit $$status

build: $(DEV_DIR)/.dev-packages
	$(CMAKE) --build --preset dev

# The fast loop: the developer tree's suite. TEST=regex runs those alone.
check: build
	$(CTEST) --preset dev $(CTEST_FLAGS)

# The same suite under AddressSanitizer and UBSan, leak checking on; the
# settings are built into its executables, so plain ctest there works too.
check-asan: $(ASAN_DIR)/.configured
	$(CMAKE) --build --preset asan
	$(CTEST) --preset asan $(CTEST_FLAGS)

# Everything CI runs, short of the format check.
test: check check-asan

# libFuzzer on the loader and the dispatcher for FUZZ_SECONDS, then on the
# readers and writers of the other formats for as long. What they find goes
# to work corpora in build-fuzz; fuzz/corpus and fuzz/formats_corpus only
# seed them. Crashes land in build-fuzz/artifacts. Extra libFuzzer flags:
# FUZZ_FLAGS=-fork=8.
fuzz: $(FUZZ_DIR)/.configured
	$(CMAKE) --build --preset fuzz
	mkdir -p $(FUZZ_DIR)/corpus $(FUZZ_DIR)/formats_corpus $(FUZZ_DIR)/artifacts
	$(FUZZ_DIR)/fuzz/source_fuzzer -max_total_time=$(FUZZ_SECONDS) -timeout=10 \
	  -dict=fuzz/source.dict -artifact_prefix=$(FUZZ_DIR)/artifacts/ \
	  $(FUZZ_FLAGS) $(FUZZ_DIR)/corpus fuzz/corpus
	$(FUZZ_DIR)/fuzz/formats_fuzzer -max_total_time=$(FUZZ_SECONDS) -timeout=10 \
	  -dict=fuzz/formats.dict -artifact_prefix=$(FUZZ_DIR)/artifacts/ \
	  $(FUZZ_FLAGS) $(FUZZ_DIR)/formats_corpus fuzz/formats_corpus

# Every figure beside its floor, measured in the same run; fails when one
# misses its goal. BENCH_SECONDS=10 for a quick look at the schedules.
bench: $(DEV_DIR)/.dev-packages
	BENCH_SECONDS='$(BENCH_SECONDS)' $(CMAKE) --build --preset dev --target bench

# The README's pictures in docs/, taken from the program as it is built
# now, on a private X display: made again, never drawn by hand.
screenshots: $(DEV_DIR)/.dev-packages
	scripts/screenshot

# The release build's program and its data in PREFIX/lib/algorithm5, a link
# in PREFIX/bin, a menu entry and an icon in PREFIX/share. An existing data
# file is kept. PREFIX may hold spaces; a relative one is taken from here.
install: $(RELEASE_DIR)/.configured
	$(CMAKE) --build --preset release
	$(CMAKE) --install $(RELEASE_DIR) --prefix "$$(realpath -m -- "$(PREFIX)")"

# Removes what the last install wrote, never the data file.
uninstall:
	$(CMAKE) --build --preset release --target uninstall

# The Debian package of the release build (CPack), copied into build/ where
# the developer's files are; none of an older version is left beside it.
package: $(STAMPS)/deps-package $(RELEASE_DIR)/.configured
	rm -f $(RELEASE_DIR)/*.deb
	$(CMAKE) --build --preset release --target package
	mkdir -p $(DEV_DIR)
	cp $(RELEASE_DIR)/*.deb $(DEV_DIR)/

format: $(STAMPS)/deps-dev
	clang-format -i $$(git ls-files '*.cpp' '*.h')

format-check: $(STAMPS)/deps-dev
	@clang-format --dry-run -Werror $$(git ls-files '*.cpp' '*.h') || \
	  { echo "Not formatted: make format fixes it." >&2; exit 1; }

# A data file beside a built program that differs from the sample is kept.
clean:
	@scripts/clean $(DEV_DIR) $(ASAN_DIR) $(FUZZ_DIR) $(RELEASE_DIR)
	rm -rf $(STAMPS)
