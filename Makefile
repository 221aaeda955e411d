# Front door: make demo, make test, make sanitize, make lint, make bench, make fuzz, make docs.
JOBS    ?= $(shell nproc 2>/dev/null || echo 2)
BUILD   ?= build
SANBUILD ?= build-sanitize
BENCHBUILD ?= build-bench
CMAKE_FLAGS ?=
FUZZBUILD ?= build-fuzz
SECONDS ?= 30

.PHONY: all deps build test sanitize lint format bench fuzz demo docs docs-images clean

all: build

deps:
	bash scripts/install-deps.sh

# Tests, benchmarks and fuzzers call the library's internals: every build made
# here is a developer build, one made before that option became one too.
DEVELOPER = -DVEL_DEVELOPER_BUILD=ON
developer = @grep -q '^VEL_DEVELOPER_BUILD:BOOL=ON' $(1)/CMakeCache.txt || cmake -S . -B $(1) $(DEVELOPER) >/dev/null

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(DEVELOPER) $(CMAKE_FLAGS)

build: deps $(BUILD)/CMakeCache.txt
	$(call developer,$(BUILD))
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

$(SANBUILD)/CMakeCache.txt:
	cmake -S . -B $(SANBUILD) -DCMAKE_BUILD_TYPE=Debug -DVEL_SANITIZE=ON $(DEVELOPER) $(CMAKE_FLAGS)

sanitize: deps $(SANBUILD)/CMakeCache.txt
	$(call developer,$(SANBUILD))
	cmake --build $(SANBUILD) -j $(JOBS)
	cd $(SANBUILD) && ctest --output-on-failure -j $(JOBS)

# Every C++ file the project writes, for the formatting check.
FORMAT_FILES = $(shell git ls-files '*.cpp' '*.h' | grep -v '^src/framework/velhtmlentities_p.h$$')

lint: deps $(BUILD)/CMakeCache.txt
	clang-format --dry-run -Werror $(FORMAT_FILES)
	$(call developer,$(BUILD))
	cmake --build $(BUILD) -j $(JOBS)
	run-clang-tidy -quiet -p $(BUILD) '$(CURDIR)/src/.*\.cpp$$'

# Rewrites the sources as .clang-format wants them.
format:
	clang-format -i $(FORMAT_FILES)

# The demo host: in a window when there is a display, otherwise its scripted
# tour offscreen, with a screenshot of each step in demo-out/.
# It reads the catalogues of the build tree, which are found like installed
# ones: through XDG_DATA_DIRS, the build's first, then the usual ones. The
# editor that "Edit Bookmarks..." starts is found on the search path.
DEMO = PATH="$(CURDIR)/$(BUILD)/tools/veleditbookmarks:$$PATH" $(BUILD)/examples/demo-browser/demo-browser
DEMO_DATA_DIRS = $(CURDIR)/$(BUILD)/translations/share:$${XDG_DATA_DIRS:-/usr/local/share:/usr/share}
demo: build
	@export XDG_DATA_DIRS="$(DEMO_DATA_DIRS)"; \
	if [ -n "$${DISPLAY}$${WAYLAND_DISPLAY}" ]; then \
		$(DEMO); \
	else \
		QT_QPA_PLATFORM=offscreen $(DEMO) --tour $(CURDIR)/demo-out && \
		echo "No display: the tour's screenshots are in $(CURDIR)/demo-out/"; \
	fi

# The README's screenshots, taken from the tour.
docs-images: build
	rm -rf $(BUILD)/docs-tour
	QT_QPA_PLATFORM=offscreen $(DEMO) --tour $(BUILD)/docs-tour
	cp $(BUILD)/docs-tour/01-bookmarks-menu.png docs/images/bookmarks-menu.png
	cp $(BUILD)/docs-tour/03-context-menu.png docs/images/context-menu.png
	rm -rf $(BUILD)/editor-tour
	QT_QPA_PLATFORM=offscreen $(BUILD)/tools/veleditbookmarks/veleditbookmarks \
		--tour $(BUILD)/editor-tour examples/demo-browser/data/demo-bookmarks.xml
	cp $(BUILD)/editor-tour/02-search.png docs/images/editor-search.png
	cp $(BUILD)/editor-tour/05-linkcheck.png docs/images/editor-linkcheck.png

# The API reference from the public headers' comments; a public member left
# undocumented, or a broken reference or snippet, fails it.
docs: deps
	doxygen docs/Doxyfile
	@echo "API reference: $(CURDIR)/$(BUILD)/docs/html/index.html"

# Benchmarks print figures; they build in Release, apart from the other builds.
$(BENCHBUILD)/CMakeCache.txt:
	cmake -S . -B $(BENCHBUILD) -DCMAKE_BUILD_TYPE=Release $(DEVELOPER) $(CMAKE_FLAGS)

bench: deps $(BENCHBUILD)/CMakeCache.txt
	$(call developer,$(BENCHBUILD))
	cmake --build $(BENCHBUILD) -j $(JOBS) --target run_benchmarks

# libFuzzer targets (clang), each run for SECONDS seconds: make fuzz SECONDS=N
fuzz: deps
	JOBS=$(JOBS) bash scripts/run-fuzz.sh $(FUZZBUILD) $(SECONDS)

clean:
	rm -rf $(BUILD) $(SANBUILD) $(BENCHBUILD) $(FUZZBUILD) demo-out
