#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Every source file of the tree (C++, CMake, shell scripts) names its licence in its first
# lines: "SPDX-License-Identifier: Apache-2.0". With --fix, a file without the line gets it:
# first in a C++ or CMake file, after the "#!" line in a script.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
tag='SPDX-License-Identifier: Apache-2.0'
fix=0
[ "${1:-}" = --fix ] && fix=1
missing=0
while IFS= read -r file; do
  head -n 3 "$file" | grep -q "$tag" && continue
  if [ $fix -eq 0 ]; then
    echo "$file: no '$tag' line at its head" >&2
    missing=1
    continue
  fi
  case "$file" in
    *.cpp | *.h) line="// $tag" ;;
    *) line="# $tag" ;;
  esac
  if head -n 1 "$file" | grep -q '^#!'; then
    sed -i "1a $line" "$file"
  else
    sed -i "1i $line" "$file"
  fi
done < <(git ls-files -co --exclude-standard '*.cpp' '*.h' 'CMakeLists.txt' '*/CMakeLists.txt' \
  '*.cmake' '*.sh')
if [ $missing -ne 0 ]; then
  echo "Add the line (tools/check-spdx.sh --fix does it)." >&2
  exit 1
fi
