# The two commands a newcomer needs: `make run` and `make test`.
# Each installs what is missing first (scripts/setup is idempotent).
.PHONY: run test build setup bench fuzz

run: build
	scripts/run

test:
	scripts/test

build: setup
	scripts/build

setup:
	scripts/setup

bench: setup
	scripts/build
	@for b in bench/*/run; do [ -x "$$b" ] && "$$b"; done; true

# Each fuzz target for a minute (scripts/fuzz SECONDS for another bound).
fuzz: setup
	scripts/fuzz
