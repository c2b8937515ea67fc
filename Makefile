# The two commands of the README, and a few helpers. Each installs what is missing first.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all deps build demo test package bench bench-rtf format clean

all: build

deps:
	./scripts/install-deps

build: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

# The main job: writes the report of every item type into out/ with the shipped defaults.
demo: build
	./scripts/demo out

# Builds everything and runs the whole test suite.
test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# A Debian package of the installed layout: $(BUILD)/tarvik_<version>_<arch>.deb.
package: build
	cmake --build $(BUILD) --target package

# Speed and memory are measured on a Release build of their own; bench/run.py prints every
# ratio next to its target.
BENCH_BUILD ?= build-rel

bench: deps
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	python3 bench/run.py $(BENCH_BUILD)
	$(BENCH_BUILD)/bench/db_bench --benchmark_min_time=0.05

# The RTF reader's scaling over sizes a hundredfold apart takes longer than the rest together.
bench-rtf: deps
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	QT_QPA_PLATFORM=offscreen $(BENCH_BUILD)/bench/rtf_reader_bench

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD)
