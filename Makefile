# Front door for a fresh machine: `make demo` builds and shows the station at
# work, `make test` runs the tests. Everything else is CMake.
JOBS ?= $(shell nproc)
WERROR ?= OFF
BUILD ?= build

.PHONY: all build test demo clean

all: build

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DORVEX_WERROR=$(WERROR)
	cmake --build $(BUILD) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

demo: build
	$(BUILD)/orvex --help

clean:
	rm -rf $(BUILD) build-asan demo
