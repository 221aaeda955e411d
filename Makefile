# Front door: make test, make sanitize, make lint, make bench, make fuzz.
JOBS    ?= $(shell nproc 2>/dev/null || echo 2)
BUILD   ?= build
SANBUILD ?= build-sanitize
BENCHBUILD ?= build-bench
CMAKE_FLAGS ?=
FUZZBUILD ?= build-fuzz
SECONDS ?= 30

.PHONY: all deps build test sanitize lint bench fuzz clean

all: build

deps:
	bash scripts/install-deps.sh

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

$(SANBUILD)/CMakeCache.txt:
	cmake -S . -B $(SANBUILD) -DCMAKE_BUILD_TYPE=Debug -DVEL_SANITIZE=ON $(CMAKE_FLAGS)

sanitize: deps $(SANBUILD)/CMakeCache.txt
	cmake --build $(SANBUILD) -j $(JOBS)
	cd $(SANBUILD) && ctest --output-on-failure -j $(JOBS)

lint: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)
	run-clang-tidy -quiet -p $(BUILD) '$(CURDIR)/src/.*\.cpp$$'

# Benchmarks print figures; they build in Release, apart from the other builds.
$(BENCHBUILD)/CMakeCache.txt:
	cmake -S . -B $(BENCHBUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)

bench: deps $(BENCHBUILD)/CMakeCache.txt
	cmake --build $(BENCHBUILD) -j $(JOBS) --target run_benchmarks

# libFuzzer targets (clang), each run for SECONDS seconds: make fuzz SECONDS=N
fuzz: deps
	JOBS=$(JOBS) bash scripts/run-fuzz.sh $(FUZZBUILD) $(SECONDS)

clean:
	rm -rf $(BUILD) $(SANBUILD) $(BENCHBUILD) $(FUZZBUILD)
