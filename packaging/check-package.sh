#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Tries the Debian package as a user would get it: unpacks it into a scratch root (dpkg -x),
# runs its programs from there, starts the menu entry's command, and validates the desktop
# entry, the AppStream metadata, the manual pages and the package itself (lintian).
# Usage: check-package.sh PACKAGE.deb. Any fault stops it with a message and exit status 1.
set -euo pipefail

fail() {
  echo "check-package: FAILED: $*" >&2
  exit 1
}
step() { echo "check-package: $*"; }

[ $# -eq 1 ] || fail "give exactly one package, not: $*"
deb=$1
[ -f "$deb" ] || fail "no package $deb"

scratch=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$scratch"
}
trap cleanup EXIT

root=$scratch/root
dpkg -x "$deb" "$root"
bin=$root/usr/bin
step "unpacked $deb"

# --- The control fields: the libraries' packages, and how to join the port's group.
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6serialport6 \
  libqt6printsupport6; do
  grep -q "\b$lib\b" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
description=$(dpkg-deb -f "$deb" Description)
grep -q 'usermod -aG dialout' <<<"$description" ||
  fail "the description does not say how to join the dialout group"

# --- The files, the icon at every size, and libraries that all resolve.
for file in usr/bin/qlwizard usr/bin/radiosim usr/share/man/man1/qlwizard.1.gz \
  usr/share/man/man1/radiosim.1.gz usr/share/doc/qlwizard/copyright \
  usr/share/doc/qlwizard/third-party-notices \
  usr/share/doc/qlwizard/changelog.gz; do
  [ -e "$root/$file" ] || fail "the package lacks /$file"
done
grep -q '^License: Apache-2.0$' "$root/usr/share/doc/qlwizard/copyright" ||
  fail "the copyright file does not name the Apache License 2.0"
desktops=("$root"/usr/share/applications/*.desktop)
if [ ${#desktops[@]} -ne 1 ] || [ ! -f "${desktops[0]}" ]; then
  fail "not one desktop entry: ${desktops[*]}"
fi
desktop=${desktops[0]}
id=$(basename "$desktop" .desktop)
metainfo=$root/usr/share/metainfo/$id.metainfo.xml
[ -f "$metainfo" ] || fail "no AppStream file /usr/share/metainfo/$id.metainfo.xml"
grep -qx "Icon=$id" "$desktop" || fail "the desktop entry's icon is not $id"
for size in 16 22 24 32 48 64 128 256; do
  png=$root/usr/share/icons/hicolor/${size}x$size/apps/$id.png
  kind=$(file "$png")
  [[ $kind == *"PNG image data, $size x $size,"* ]] || fail "icon: $kind"
done
[ -f "$root/usr/share/icons/hicolor/scalable/apps/$id.svg" ] || fail "no scalable icon"
for exe in "$bin"/*; do
  missing=$(ldd "$exe" | grep 'not found' || true)
  [ -z "$missing" ] || fail "$exe: $missing"
done
step "files, icons and libraries in place"

# A manual page's source names every option (given as --name) that its program's --help names.
documents_options() {
  local name=$1 source option
  source=$(zcat "$root/usr/share/man/man1/$name.1.gz")
  shift
  for option in "$@"; do
    grep -qF -- "${option//-/\\-}" <<<"$source" || fail "man $name lacks $option"
  done
}

# --- The programs, run from the scratch root.
"$bin/radiosim" --help >"$scratch/radiosim-help.txt" || fail "radiosim --help: exit $?"
grep -q '^Usage: radiosim' "$scratch/radiosim-help.txt" || fail "radiosim --help prints no usage"
# The keys are the first column of lines such as "  model=N   ..." or "  dsr=B cts=B   ...".
mapfile -t keys < <(sed -n 's/^  \([a-z][a-z]*=[^ ]*\( [a-z][a-z]*=[^ ]*\)*\)  .*/\1/p' \
  "$scratch/radiosim-help.txt" | grep -o '[a-z]*=' | sed 's/^/--/')
[ ${#keys[@]} -ge 10 ] || fail "radiosim --help lists no keys: ${keys[*]}"
documents_options radiosim "${keys[@]}"
step "radiosim --help; its manual page names every key"

if [ -e "$bin/qlwizard-cli" ]; then
  [ -e "$root/usr/share/man/man1/qlwizard-cli.1.gz" ] || fail "qlwizard-cli has no manual page"
  grep -q '<binary>qlwizard-cli</binary>' "$metainfo" || fail "AppStream does not name qlwizard-cli"
  version=$("$bin/qlwizard-cli" --version) || fail "qlwizard-cli --version: exit $?"
  grep -q '[0-9]' <<<"$version" || fail "qlwizard-cli --version prints no version: $version"
  step "qlwizard-cli --version: $version"
  help=$("$bin/qlwizard-cli" --help) || fail "qlwizard-cli --help: exit $?"
  mapfile -t options < <(grep -E '^ +-' <<<"$help" | grep -oE -- '--[a-z][a-z-]*')
  [ ${#options[@]} -ge 8 ] || fail "qlwizard-cli --help lists no options: $help"
  documents_options qlwizard-cli "${options[@]}"
  step "qlwizard-cli's manual page names every option of --help"

  # One radiosim on a pseudo-terminal; its first line is the port.
  "$bin/radiosim" --escape=unlimited --serial=4A5B6C >"$scratch/radiosim.out" \
    2>"$scratch/radiosim.err" </dev/null &
  pids+=($!)
  for _ in $(seq 50); do
    [ -s "$scratch/radiosim.out" ] && break
    sleep 0.1
  done
  pts=$(head -n 1 "$scratch/radiosim.out")
  [ -c "$pts" ] || fail "radiosim gave no pseudo-terminal: '$pts'"
  mkdir "$scratch/cli"
  printf 'COM1=%s\n' "$pts" >"$scratch/cli/comports.ini"
  status=0
  (cd "$scratch/cli" && timeout 120 "$bin/qlwizard-cli" find) >"$scratch/find.txt" 2>&1 || status=$?
  [ "$status" -eq 0 ] || fail "qlwizard-cli find: exit $status: $(cat "$scratch/find.txt")"
  # The serial number, however it is grouped.
  grep -qi '4A5B6C' <<<"$(tr -d ' ' <"$scratch/find.txt")" ||
    fail "qlwizard-cli find names not the radio: $(cat "$scratch/find.txt")"
  step "qlwizard-cli find found radiosim on $pts"
fi

# --- The menu entry's command starts the program in ~/QLWizard, made on first use.
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
mkdir "$scratch/home"
home=$(cd "$scratch/home" && pwd -P)  # as the program names it
(cd "$home" && HOME=$home PATH=$bin:$PATH QT_QPA_PLATFORM=offscreen exec $exec_line) \
  >"$scratch/menu-start.txt" 2>&1 &
menu_pid=$!
pids+=("$menu_pid")
folder_line="Folder: $home/QLWizard"
for _ in $(seq 200); do
  grep -qF "$folder_line" "$home/QLWizard/logfile.dat" 2>/dev/null && break
  kill -0 $menu_pid 2>/dev/null || break
  sleep 0.1
done
grep -qF "$folder_line" "$home/QLWizard/logfile.dat" 2>/dev/null ||
  fail "'$exec_line' did not work in ~/QLWizard: $(ls -A "$home") $(cat "$scratch/menu-start.txt")"
kill $menu_pid
wait $menu_pid 2>/dev/null || true
for file in init.ini logfile.dat qlwizard.dat; do
  [ ! -e "$home/$file" ] || fail "the menu start wrote $file into the home folder"
done
step "the menu entry ($exec_line) starts the program in ~/QLWizard"

# --- Validators.
out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $out"
[ -z "$out" ] || fail "desktop-file-validate: $out"
step "desktop-file-validate: no remark"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate"

for page in "$root"/usr/share/man/man1/*.1.gz; do
  name=$(basename "$page" .1.gz)
  MAN_DISABLE_SECCOMP=1 MANWIDTH=80 man --warnings -l "$page" >"$scratch/$name.txt" \
    2>"$scratch/$name.err" || fail "man -l $name: exit $?: $(cat "$scratch/$name.err")"
  [ ! -s "$scratch/$name.err" ] || fail "man -l $name: $(cat "$scratch/$name.err")"
  if ! grep -q "^NAME" "$scratch/$name.txt" || ! grep -q "^FILES\|^EXIT STATUS" "$scratch/$name.txt"; then
    fail "man -l $name: no NAME, or neither FILES nor EXIT STATUS"
  fi
done
for name in qlwizard qlwizard-cli; do
  [ ! -f "$scratch/$name.txt" ] || grep -q 'usermod -aG dialout' "$scratch/$name.txt" ||
    fail "the $name manual page does not say how to join the dialout group"
done
step "manual pages render without warnings"

lintian --fail-on error --tag-display-limit 0 "$deb" || fail "lintian reports errors"
step "lintian: no error"
step "all checks passed"
