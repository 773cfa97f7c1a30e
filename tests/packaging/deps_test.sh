#!/bin/sh
# The set-up command of the README's Install section, run by a user who is
# not root and has no sudo, on a machine where every package is missing (an
# empty dpkg database): it names what to run as root instead, and that line
# installs what building, installing and packaging the game need.
#   deps_test.sh SOURCE_DIR
set -u
source=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

block=$(sed -n '/^## Install/,/^## /p' "$source/README.md")
set_name=$(echo "$block" | awk '$1 == "scripts/deps.sh" { print $2; exit }')
[ -n "$set_name" ] || fail "the README's Install section runs no scripts/deps.sh"

mkdir -p "$work/dpkg" "$work/bin"
touch "$work/dpkg/status"
cp "$source/scripts/deps.sh" "$work/deps.sh"
# Every program of /usr/bin but sudo.
for program in /usr/bin/*; do
  [ "${program##*/}" = sudo ] || ln -s "$program" "$work/bin/"
done
chmod -R a+rX "$work"
run_as=""
[ "$(id -u)" -eq 0 ] && run_as="setpriv --reuid=65534 --regid=65534 --clear-groups"

(cd / && $run_as env PATH="$work/bin" DPKG_ADMINDIR="$work/dpkg" sh "$work/deps.sh" "$set_name" \
   >"$work/out" 2>&1)
status=$?
cat "$work/out"
[ "$status" -eq 1 ] || fail "deps.sh $set_name without sudo: status $status, wanted 1"
grep -q "sudo: not found" "$work/out" && fail "deps.sh still calls sudo"
grep -q "as root, run:" "$work/out" || fail "deps.sh does not say what to run as root"
line=$(sed -n 's/^    \(apt-get update && apt-get install .*\)$/\1/p' "$work/out")
[ -n "$line" ] || fail "no apt-get line to run"
# What the README's commands go on to use: the compiler, CMake and Ninja, the
# SDL libraries, and for cpack -G DEB its dependency scan.
for package in cmake ninja-build g++ pkg-config libsdl1.2-compat-dev libsdl-mixer1.2-dev dpkg-dev file; do
  echo " $line " | grep -q " $package " || fail "the line to run as root lacks $package: $line"
done
echo "deps.sh $set_name without sudo: names the line to run as root"
