#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Fails when a translation file is behind the windows' sources: lupdate, run on a copy, would
# add a text the file lacks, drop one it no longer needs or warn about a call it cannot place;
# or when an entry is left unfinished.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for ts in "$root"/translations/qlwizard_*.ts; do
  copy="$work/$(basename "$ts")"
  cp "$ts" "$copy"
  LUPDATE=${LUPDATE:-/usr/lib/qt6/bin/lupdate} "$root/tools/update-translations.sh" "$copy" \
    >"$work/out" 2>&1
  if grep -v -e '^Updating' -e 'Found [0-9]* source text' "$work/out"; then
    echo "lupdate warned about the sources (above)" >&2
    status=1
  fi
  if ! diff -u "$ts" "$copy"; then
    echo "$(basename "$ts") is not up to date: run tools/update-translations.sh and translate" >&2
    status=1
  fi
  if grep -q 'type="unfinished"' "$ts"; then
    echo "$(basename "$ts") has unfinished entries:" >&2
    grep -B2 'type="unfinished"' "$ts" | grep '<source>' >&2
    status=1
  fi
done
exit $status
