#!/usr/bin/env bash
# Builds Leafhall and runs the whole test suite with ctest: unit tests,
# integration tests against real Leafserve processes on SQLite, widget
# tests offscreen, and the same integration tests on a private PostgreSQL
# cluster that this script starts and stops.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh

build=${LEAF_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)"

pgdir=$(mktemp -d /tmp/leafpg.XXXXXX)
cleanup() { scripts/pg_test_cluster.sh stop "$pgdir" >/dev/null 2>&1 || true; }
trap cleanup EXIT
pgenv=$(scripts/pg_test_cluster.sh start "$pgdir")
eval "$pgenv"

export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j2 "$@"
