# The two commands of the README: `make run` and `make test`. Both install what they need
# with apt-get first (only the packages that are missing).

BUILD ?= build
JOBS ?= $(shell nproc)
DEPS := cmake g++ make pkg-config libgtest-dev libgmock-dev libbenchmark-dev libvterm-dev \
        libncurses-dev libsdl2-dev libcairo2-dev libpng-dev xfonts-base pcf2bdf \
        poppler-utils
SUDO := $(shell [ "$$(id -u)" -eq 0 ] || echo sudo)

.PHONY: all deps build run test bench fuzz format clean

all: build

deps:
	@missing=""; \
	for p in $(DEPS); do \
	  dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update -qq && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq $$missing; \
	fi

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

run: build
	cd demo && ../$(BUILD)/lablox $(ARGS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

bench: build
	$(BUILD)/bench/lablox_bench

# The libFuzzer programs, built with clang and the sanitizers, each run for FUZZ_SECONDS.
# New inputs go to $(FUZZ_BUILD)/corpus; copy the ones worth keeping to fuzz/corpus, where
# the tests run them. Crashes are left in $(FUZZ_BUILD) as crash-*.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS := key_decoder return_address
FUZZ_DEPS := clang-14 libclang-rt-14-dev

fuzz:
	$(MAKE) deps DEPS="$(DEPS) $(FUZZ_DEPS)"
	CC=clang-14 CXX=clang++-14 cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DLABLOX_FUZZ=ON -DLABLOX_BENCHMARKS=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(addsuffix _fuzzer,$(FUZZ_TARGETS)) \
	  printout_escp_fuzz
	@for t in $(FUZZ_TARGETS); do \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$t; \
	  echo "== $$t for $(FUZZ_SECONDS) s"; \
	  $(FUZZ_BUILD)/fuzz/$${t}_fuzzer -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	    -artifact_prefix=$(FUZZ_BUILD)/ $(FUZZ_BUILD)/corpus/$$t fuzz/corpus/$$t || exit 1; \
	done
	mkdir -p $(FUZZ_BUILD)/corpus/printout_escp
	$(FUZZ_BUILD)/printout_escp_fuzz -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	  -artifact_prefix=$(FUZZ_BUILD)/ $(FUZZ_BUILD)/corpus/printout_escp fuzz/corpus/printout_escp

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) build-sanitize $(FUZZ_BUILD)
