#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Runs each libFuzzer target of build-asan for SECONDS over a copy of its kept corpus
# (fuzz/corpus/<name>), so the kept corpus stays small and stable; JOBS of them at a time, each
# on a processor of its own. Each target's output is shown whole when it ends; a crash fails
# the run and leaves its input in build-asan/.
# Usage: tools/run-fuzzers.sh SECONDS JOBS
set -eu
export seconds=$1
jobs=$2

runFuzzer() {
  local name=$1 work=build-asan/corpus/$1 log=build-asan/$1.log status=0
  rm -rf "$work"
  mkdir -p "$work"
  cp -R "fuzz/corpus/$name/." "$work"
  build-asan/fuzz/"$name" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix=build-asan/"$name"- "$work" > "$log" 2>&1 || status=$?
  flock build-asan/.output cat "$log"
  return "$status"
}
export -f runFuzzer

cd "$(dirname "$0")/.."
for corpus in fuzz/corpus/*/; do basename "$corpus"; done |
  xargs -P "$jobs" -I{} bash -c 'runFuzzer "$1"' _ {}
