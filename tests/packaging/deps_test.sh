#!/bin/sh
# The set-up command of the README's Install section, run by a user who is
# not root, on a machine where every package is missing (an empty dpkg
# database): once without sudo, once with a sudo that asks this user for a
# password (the real one, in a terminal, with a wrong password typed). Both
# times it names the one line to run as root, exits 1 and shows no prompt,
# and that line installs what building, installing and packaging the game
# need.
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
# Every program of /usr/bin but sudo; the second case adds it.
for program in /usr/bin/*; do
  [ "${program##*/}" = sudo ] || ln -s "$program" "$work/bin/"
done || exit 1
chmod -R a+rX "$work"
# A user without sudo rights: as root, nobody; otherwise whoever runs the
# tests, whose sudo asks for a password too unless it is set up not to.
as_user=""
[ "$(id -u)" -eq 0 ] && as_user="setpriv --reuid=65534 --regid=65534 --clear-groups"
deps="env PATH=$work/bin DPKG_ADMINDIR=$work/dpkg sh $work/deps.sh $set_name"

# case | how deps.sh is started | what it says of sudo
cases="no sudo|$as_user $deps|there is no sudo here
sudo asks for a password|script -qec '$as_user $deps' /dev/null|sudo would ask"
if ! command -v sudo >/dev/null 2>&1; then
  echo "sudo is not installed (scripts/deps.sh test installs it): only the case without it"
  cases=$(echo "$cases" | head -n 1)
elif [ -z "$as_user" ] && sudo -n true 2>/dev/null; then
  echo "this user's sudo needs no password: only the case without sudo"
  cases=$(echo "$cases" | head -n 1)
fi

echo "$cases" | while IFS='|' read -r name command reason; do
  [ "$name" = "sudo asks for a password" ] && ln -s "$(command -v sudo)" "$work/bin/sudo"
  # A wrong password and an end of input, for a prompt that should not come.
  (cd / && printf 'wrong\n' | sh -c "$command" >"$work/out" 2>&1)
  status=$?
  sed "s/^/$name: /" "$work/out"
  [ "$status" -eq 1 ] || fail "$name: deps.sh $set_name gave status $status, wanted 1"
  grep -q "sudo: not found" "$work/out" && fail "$name: deps.sh calls a sudo that is not there"
  grep -qi "password for\|terminal is required\|incorrect password" "$work/out" && fail "$name: sudo prompted"
  grep -q "$reason.*as root, run:" "$work/out" || fail "$name: deps.sh does not say '$reason' and what to run as root"
  [ "$(grep -c '^    ' "$work/out")" -eq 1 ] || fail "$name: not exactly one line to run"
  line=$(sed -n 's/^    \(apt-get update && apt-get install .*\)$/\1/p' "$work/out" | tr -d '\r')
  [ -n "$line" ] || fail "$name: no apt-get line to run"
  # What the README's commands go on to use: the compiler, CMake and Ninja,
  # the SDL libraries, and for cpack -G DEB its dependency scan.
  for package in cmake ninja-build g++ pkg-config libsdl1.2-compat-dev libsdl-mixer1.2-dev dpkg-dev file; do
    echo " $line " | grep -q " $package " || fail "$name: the line to run as root lacks $package: $line"
  done
  echo "deps.sh $set_name, $name: names the line to run as root"
done || exit 1
