# Everyday entry points. Each target installs what is missing first.
BUILD      ?= build
SAN_BUILD  ?= build-sanitize
TSAN_BUILD ?= build-tsan
FUZZ_BUILD ?= build-fuzz
JOBS       ?= $(shell nproc)
FUZZ_SECONDS ?= 60
PREFIX     ?= /usr/local
# Shared machines vary from run to run: each benchmark reports the median of five.
BENCH_ARGS ?= --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
CMAKE_GEN  := -G Ninja

.PHONY: deps configure build run test install package package-check bench sanitize tsan fuzz format clean

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# The window alone: no tests, command line or benchmarks.
run: configure
	@cmake --build $(BUILD) --target quenlit -j $(JOBS)
	@exec $(BUILD)/app/quenlit/quenlit

test: build
	@cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# DESTDIR, when set, is put before PREFIX, as packagers expect.
install: build
	@cmake --install $(BUILD) --prefix $(PREFIX)

package: build
	@cd $(BUILD) && cpack -G DEB

# Installs the package as a user would, with what it depends on, and runs it.
package-check: package
	@sudo=""; [ "$$(id -u)" -ne 0 ] && sudo="sudo"; \
	  DEBIAN_FRONTEND=noninteractive $$sudo apt-get install -y -qq $(abspath $(BUILD))/quenlit_*.deb >/dev/null
	@/usr/bin/quenlit-cli --version
	@lintian --fail-on error $(BUILD)/quenlit_*.deb

bench: build
	@cmake --build $(BUILD) --target benchmarks -j $(JOBS)
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b" $(BENCH_ARGS) || exit 1; done

sanitize: deps
	@cmake -S . -B $(SAN_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DQUENLIT_SANITIZE=ON >/dev/null
	@cmake --build $(SAN_BUILD) -j $(JOBS)
	@cd $(SAN_BUILD) && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j $(JOBS)

# Every suite (engine, window and the rest) under ThreadSanitizer. Qt itself is
# not built for the checker: what its own code allocates and locks is left out.
tsan: deps
	@cmake -S . -B $(TSAN_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUENLIT_TSAN=ON >/dev/null
	@cmake --build $(TSAN_BUILD) -j $(JOBS)
	@cd $(TSAN_BUILD) && QT_QPA_PLATFORM=offscreen TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:ignore_noninstrumented_modules=1 \
	  ctest --output-on-failure -j $(JOBS)

# Each libFuzzer target for FUZZ_SECONDS over its committed seeds; what it
# learns stays in fuzz-corpus-work/<target>, a crash is written there too.
fuzz: deps
	@cmake -S . -B $(FUZZ_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_COMPILER=clang++ -DQUENLIT_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
	@cmake --build $(FUZZ_BUILD) --target fuzz_targets -j $(JOBS)
	@for seeds in fuzz/corpus/*/; do \
	  target=$$(basename $$seeds); work=fuzz-corpus-work/$$target; mkdir -p $$work; \
	  echo "fuzz: $$target for $(FUZZ_SECONDS) s"; \
	  QT_QPA_PLATFORM=offscreen $(FUZZ_BUILD)/fuzz/$$target -max_total_time=$(FUZZ_SECONDS) \
	    -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 -artifact_prefix=$$work/ \
	    $$work $$seeds 2>$$work/log || { tail -n 40 $$work/log; exit 1; }; \
	  grep '^Done ' $$work/log || true; \
	done

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	@rm -rf $(BUILD) $(SAN_BUILD) $(TSAN_BUILD) $(FUZZ_BUILD)
