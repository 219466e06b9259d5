# Kobanto: the two everyday commands are `make demo` and `make test`.
# Each first installs whatever Debian packages are missing, then builds into build/. The Linux
# builds are CMake's presets (CMakePresets.json), which also name their folders: the folder
# variables below only repeat them for the recipes.

BUILD   := build
CMAKE_FLAGS ?=
JOBS    ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX  ?= $(HOME)/.local

.PHONY: all deps configure build test demo clean

all: build

deps:
	@scripts/install-deps.sh

# $(call configure_preset,PRESET,FOLDER): configures the preset's FOLDER. CMake's progress goes to
# FOLDER/configure.log; its warnings and errors are shown, and on failure the whole log.
configure_preset = mkdir -p $(2) && cmake --preset $(1) $(CMAKE_FLAGS) >$(2)/configure.log \
	|| { cat $(2)/configure.log; exit 1; }

configure: deps
	@$(call configure_preset,default,$(BUILD))

build: configure
	@cmake --build --preset default -j $(JOBS)

test: build
	@ctest --preset default -j $(JOBS)

demo: build
	@scripts/demo.sh $(BUILD)

# Per user, without root (README.md, "Installing"): the program folder PREFIX/lib/kobanto, the
# command PREFIX/bin/kobanto, the desktop entry and the file managers' menus. The prefix reaches
# the scripts through the environment, so that spaces and quotes in it arrive unchanged.
.PHONY: install uninstall
install uninstall: export KOBANTO_PREFIX := $(PREFIX)

install: build
	@scripts/install.sh "$(BUILD)" "$$KOBANTO_PREFIX"

uninstall:
	@scripts/uninstall.sh "$$KOBANTO_PREFIX"

# The whole suite once more, built with AddressSanitizer and UndefinedBehaviorSanitizer in a folder
# of its own. Leaks that third-party libraries keep until exit are suppressed (tests/sanitize/;
# the sanitizers' options are the sanitize test preset's).
SANITIZE_BUILD := build-sanitize

.PHONY: test-sanitize
test-sanitize: deps
	@$(call configure_preset,sanitize,$(SANITIZE_BUILD))
	@cmake --build --preset sanitize -j $(JOBS)
	@ctest --preset sanitize -j $(JOBS)

# The batch runs its pictures on every core: its tests, the progress window's logic and the
# output-identity test once more under ThreadSanitizer, in a folder of their own (only the
# toolkit-free conversion tests are built; the tsan presets name them).
TSAN_BUILD := build-tsan

.PHONY: test-tsan
test-tsan: deps
	@$(call configure_preset,tsan,$(TSAN_BUILD))
	@cmake --build --preset tsan -j $(JOBS)
	@ctest --preset tsan -j $(JOBS)

# The libFuzzer targets (fuzz/), built with clang, each run for FUZZ_SECONDS; on demand only.
FUZZ_BUILD := build-fuzz
FUZZ_SECONDS ?= 60

.PHONY: fuzz
fuzz:
	@scripts/install-deps.sh clang libclang-rt-14-dev
	@FUZZ_SECONDS=$(FUZZ_SECONDS) fuzz/run.sh $(FUZZ_BUILD)

# The benchmark (bench/run.py): the program built in Release under build-bench/, timed against the
# decoder alone (djpeg), against vipsthumbnail and ImageMagick, then the Windows builds' Kobanto.exe
# under Wine beside it (bench/windows.py; after `make windows`); on demand only, never part of
# `make test`.
.PHONY: bench
bench:
	@scripts/install-deps.sh libjpeg-turbo-progs imagemagick libvips-tools time python3 valgrind xvfb
	@python3 bench/run.py

# The Windows build (README.md, "Windows"): Kobanto.exe and SendTo.exe cross-built for 32-bit
# Windows into build-win32/ and for 64-bit Windows into build-win64/, the downloads made from
# them, and the test suite run under Wine for each (a private prefix of its bitness, code page
# 932) on a private Xvfb display. Each first installs what is missing and builds libjpeg-turbo for
# each architecture once. Each build's downloads carry the other build's SendTo.exe too (the
# companion starts it for a mail program of the other bitness), and the one installer holds both
# builds: so both companions and both programs are built before either build's downloads. The
# end-to-end tests compare Kobanto.exe with the Linux build's program, so test-windows also builds
# that program and the Linux side of those tests in $(BUILD).
WIN_BUILD := build-win32
WIN64_BUILD := build-win64

.PHONY: windows test-windows windows-dist
windows:
	@scripts/windows/install-deps.sh
	@scripts/windows/build-libjpeg.sh $(WIN_BUILD) i686
	@scripts/windows/build-libjpeg.sh $(WIN64_BUILD) x86_64
	@$(call configure_preset,win32,$(WIN_BUILD))
	@$(call configure_preset,win64,$(WIN64_BUILD))
	@cmake --build --preset win32 -j $(JOBS) --target kobanto SendTo
	@cmake --build --preset win64 -j $(JOBS) --target kobanto SendTo
	@cmake --build --preset win32 -j $(JOBS)
	@cmake --build --preset win64 -j $(JOBS)

# The three downloads in $(WIN_BUILD)/dist/ and $(WIN64_BUILD)/dist/: kobanto-<version>-win32.zip
# and kobanto-<version>-win64.zip (the portable folders) and kobanto-<version>-setup.exe (the
# per-user installer, in $(WIN_BUILD)/dist/, with both builds' programs); the version is
# project()'s in CMakeLists.txt.
windows-dist: windows
	@cmake --build --preset win32 --target dist
	@cmake --build --preset win64 --target dist

# Both suites, one after the other: the 32-bit programs in 32-bit prefixes, the 64-bit programs in
# 64-bit prefixes.
test-windows: configure windows-dist
	@cmake --build $(BUILD) -j $(JOBS) --target kobanto windows_conversion_tests
	@scripts/windows/with-xvfb sh -c 'status=0; \
	  for build in "$$0" "$$1"; do \
	    echo "Windows suite in $$build"; \
	    ctest --test-dir "$$build" -j $(JOBS) --output-on-failure || status=1; \
	  done; exit $$status' $(WIN_BUILD) $(WIN64_BUILD)

# The mail hand-off with the real Thunderbird, Claws Mail, Sylpheed and Evolution
# (scripts/test-mail.sh): each in a private home on an Xvfb display of its own, installed when
# missing; on demand only, never part of `make test`. MAIL_CLIENTS=claws-mail picks clients.
MAIL_CLIENTS ?= thunderbird claws-mail sylpheed evolution

.PHONY: test-mail
test-mail: build
	@scripts/install-deps.sh $(MAIL_CLIENTS) xvfb xdotool dbus-daemon x11-apps python3
	@scripts/test-mail.sh "$(BUILD)" $(MAIL_CLIENTS)

# Every build folder the targets above make (build-bench/ is bench/run.py's, build-win64/ the
# 64-bit Windows build's).
clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(TSAN_BUILD) $(FUZZ_BUILD) build-bench $(WIN_BUILD) $(WIN64_BUILD)
