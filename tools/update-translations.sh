#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Brings translations/qlwizard_*.ts up to the windows' sources: new texts are added as
# unfinished, texts no longer used are dropped. Run after changing a window's texts, then
# translate the unfinished entries (Qt Linguist, or any editor).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
lupdate=${LUPDATE:-/usr/lib/qt6/bin/lupdate}
cd "$root"
# Every window source; the command-line tool prints English only.
mapfile -t sources < <(find src -name '*.cpp' -o -name '*.h' -o -name '*.ui' | grep -v '^src/cli/' |
  LC_ALL=C sort)
if [ $# -eq 0 ]; then set -- translations/qlwizard_*.ts; fi
for ts in "$@"; do
  "$lupdate" -no-obsolete -locations none "${sources[@]}" -ts "$ts"
done
