# Front door for a fresh machine: `make demo` builds and shows the station at
# work, `make test` runs the tests. Everything else is CMake.
JOBS ?= $(shell nproc)
WERROR ?= OFF
BUILD ?= build

.PHONY: all build test demo packages clean

all: build

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DORVEX_WERROR=$(WERROR)
	cmake --build $(BUILD) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The demonstration: the built-in test transmitter sends the test chart as
# fax audio, the station receives it with `orvex decode`, and the received
# picture is measured against the chart. Every receiver setting is given, so
# the station's own settings file does not change the outcome. The receiver
# reads frequencies a little low and shows white only at its white or above,
# so for the transmitter's 1500 and 2300 Hz it listens for 1490 and 2285;
# the timer clock of 1193200 Hz keeps its lines straight.
ORVEX = $(BUILD)/src/orvex
DEMO = demo
DEMO_RECEIVER = --lpm 120 --compression 1:1 --duty unknown --x left-right --y up-down \
  --palette color --start-tone 300 --stop-tone 450 --phasing white --black 1490 --white 2285 \
  --clock 1193200

demo: packages build
	@mkdir -p $(DEMO)
	@echo "== The test transmitter sends the test chart at 120 lines a minute"
	$(ORVEX) transmit chart -o $(DEMO)/chart.wav
	@echo "== The station receives it"
	$(ORVEX) decode $(DEMO)/chart.wav -o $(DEMO)/chart.gif $(DEMO_RECEIVER)
	$(ORVEX) convert $(DEMO)/chart.gif $(DEMO)/chart.png
	@echo "== How closely the received picture matches the chart"
	@$(ORVEX) compare $(DEMO)/chart.gif $(DEMO_RECEIVER) --diff $(DEMO)/differences.png
	@echo "== The received chart is in $(DEMO)/chart.gif and $(DEMO)/chart.png;"
	@echo "   $(DEMO)/differences.png shows where it differs (black), $(DEMO)/chart.wav is the audio."

# The Debian packages of .ci/packages: installed when missing and run as
# root; otherwise named, so that the user can install them.
packages:
	@if command -v dpkg-query >/dev/null 2>&1; then \
	  missing=$$(for p in $$(grep -v '^#' .ci/packages); do \
	    dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'ok installed' || echo $$p; done); \
	  if [ -n "$$missing" ]; then \
	    if [ "$$(id -u)" = 0 ]; then \
	      DEBIAN_FRONTEND=noninteractive apt-get update && \
	      DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $$missing; \
	    else \
	      echo "Missing packages: $$missing"; \
	      echo "Install them with: sudo apt-get install $$missing"; exit 1; \
	    fi; \
	  fi; \
	fi

clean:
	rm -rf $(BUILD) build-asan build-tsan demo
