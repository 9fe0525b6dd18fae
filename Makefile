# The two commands a newcomer needs: `make run` and `make test`.
# Each installs what is missing first (scripts/setup is idempotent).
.PHONY: run test build setup bench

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
