# The two commands a newcomer needs: `make play` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: deps configure build play test bench web clean

deps:
	scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

play: build
	$(BUILD)/mazerace

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	scripts/smoke-test $(BUILD)

bench: build
	scripts/run-benchmarks $(BUILD)

# The browser build: build-web/index.html and its files (see the README to play it on a phone).
web:
	scripts/build-web

clean:
	rm -rf $(BUILD) build-web
