# Thin wrapper over CMake. `make run` and `make test` work from a fresh clone: they install the
# missing Debian packages first (scripts/deps.sh), then configure and build.
BUILD ?= build
JOBS ?= $(shell nproc)
XVFB = xvfb-run -a -s "-screen 0 1080x1920x24"

# `make test` also runs the game under AddressSanitizer and UndefinedBehaviorSanitizer: a headless
# autoplay of levels 1 to 3 (each maze given up after 120 s of game time if it cannot be finished),
# then a short windowed autoplay under Xvfb (the renderer, the GL driver, SDL's window).
# Any finding, a leak included, fails it; scripts/lsan.supp names the only leaks allowed: system libraries' memory kept
# until exit.
SANITIZE_BUILD ?= build-asan
SANITIZER_ENV = ASAN_OPTIONS=halt_on_error=1:print_stacktrace=1:detect_leaks=1:detect_stack_use_after_return=1 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0

# `make fuzz` (not part of `make test`): the libFuzzer targets in fuzz/, built with clang, each run for
# FUZZ_SECONDS; their corpora grow in $(FUZZ_BUILD)/corpus.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS = SettingsParseFuzz SettingsFileFuzz MazeLayoutFuzz

.PHONY: deps configure build run test sanitize-build sanitize bench play-report play-seeds fuzz format clean \
	web web-serve web-test

deps:
	@./scripts/deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DSPINFALL_BENCH=ON >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/spinfall $(ARGS)

test: build sanitize-build
	cd $(BUILD) && $(XVFB) ctest --output-on-failure --repeat until-pass:2 -j $(JOBS)
	@$(MAKE) --no-print-directory sanitize

sanitize-build: deps
	@cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=Debug -DSPINFALL_SANITIZE=ON -DSPINFALL_TESTS=OFF >/dev/null
	@cmake --build $(SANITIZE_BUILD) -j $(JOBS) --target spinfall

sanitize: sanitize-build
	@echo "sanitize: autoplay of levels 1 to 3 under AddressSanitizer and UndefinedBehaviorSanitizer"
	@rm -rf $(SANITIZE_BUILD)/data
	$(SANITIZER_ENV) ./$(SANITIZE_BUILD)/spinfall --headless --autoplay --levels 1-3 \
		--report $(SANITIZE_BUILD)/report.json --data-dir $(SANITIZE_BUILD)/data
	@echo "sanitize: a windowed autoplay of 600 frames under the same sanitizers"
	@rm -rf $(SANITIZE_BUILD)/data-window
	$(SANITIZER_ENV) $(XVFB) ./$(SANITIZE_BUILD)/spinfall --autoplay --frames 600 --region other \
		--data-dir $(SANITIZE_BUILD)/data-window

fuzz:
	@./scripts/deps.sh fuzz
	@cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug -DSPINFALL_FUZZ=ON \
		-DSPINFALL_TESTS=OFF >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(FUZZ_TARGETS)
	@for t in $(FUZZ_TARGETS); do \
		echo "== $$t for $(FUZZ_SECONDS) s"; mkdir -p $(FUZZ_BUILD)/corpus/$$t; \
		(cd $(FUZZ_BUILD) && ./fuzz/$$t -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 corpus/$$t) || exit 1; \
	done

bench: build
	@for b in $(BUILD)/bench/*_bench; do echo "== $$b"; $(XVFB) $$b; done

# `make play-report` (not part of `make test`): the headless autoplay of LEVELS, CHUNK levels per process,
# summed up (scripts/play-report.sh).
LEVELS ?= 1-60
CHUNK ?= 4
play-report: build
	@./scripts/play-report.sh $(LEVELS) $(CHUNK)

# `make play-seeds` (not part of `make test`): the same from six draws of the balls' starting depths
# (scripts/play-seeds.sh), and the total over the six.
play-seeds: build
	@./scripts/play-seeds.sh $(LEVELS)

format:
	clang-format -i $$(git ls-files '*.h' '*.cpp')

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD)

# The browser build (docs/web.md). `make web` installs what is missing (scripts/web-deps.sh: Debian's
# emscripten and chromium, and SDL2, SDL2_ttf, freetype and Bullet built once from Debian's sources
# into $(WEB_BUILD)/deps), then builds the page into $(WEB_BUILD). `make web-serve` serves it on
# 127.0.0.1:$(WEB_PORT); `make web-test` plays it in headless chromium with touch events.
WEB_BUILD ?= build-web
WEB_PORT ?= 8080
web:
	@WEB_BUILD=$(CURDIR)/$(WEB_BUILD) ./scripts/web-build.sh

web-serve: web
	@echo "web-serve: http://127.0.0.1:$(WEB_PORT)/ (WEB_HOST=0.0.0.0 to open it from a phone on this network)"
	cd $(WEB_BUILD) && python3 -m http.server $(WEB_PORT) --bind $${WEB_HOST:-127.0.0.1}

web-test: web
	@WEB_BUILD=$(CURDIR)/$(WEB_BUILD) ./scripts/web-test.sh
