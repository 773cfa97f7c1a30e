#!/bin/sh
# The whole project built with clang's AddressSanitizer and
# UndefinedBehaviorSanitizer (LeakSanitizer included) in build-asan, and the
# whole test suite run there. Exits non-zero on any sanitizer finding or
# failing test.
#   scripts/sanitize.sh
# First it runs three programs that are broken on purpose (a heap overflow, a
# signed overflow, a leak) and fails unless each is stopped with a report:
# proof that a finding cannot slip through as a pass.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build-asan"

. "$top/scripts/quiet.sh"
say() { echo "sanitize.sh: $*"; }
die() { say "$*"; exit 1; }

command -v clang++ >/dev/null 2>&1 || die "clang++ is not installed (apt-get install clang libclang-rt-14-dev)"

CC=clang CXX=clang++ cmake -S "$top" -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVIX_SANITIZE=ON -DQUORVIX_TESTS=ON >/dev/null
quiet_build sanitize.sh "$build"

# Every finding stops the program at once with a report.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1:fast_unwind_on_malloc=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# Some tests run the game as an unprivileged user, who may not be able to read
# the checkout (a home folder of mode 700): the suppressions go where anyone can.
suppressions=$(mktemp /tmp/quorvix-lsan-XXXXXX.supp)
trap 'rm -f "$suppressions"' EXIT
cp "$top/tests/lsan.supp" "$suppressions"
chmod 644 "$suppressions"
export LSAN_OPTIONS="suppressions=$suppressions:print_suppressions=0"

# 1. The broken controls must fail, each with its sanitizer's report.
for control in heap_overflow:AddressSanitizer signed_overflow:"runtime error: signed integer overflow" \
               leak:LeakSanitizer; do
  name=${control%%:*}
  report=${control#*:}
  program="$build/sanitizer-controls/sanitizer_control_$name"
  [ -x "$program" ] || die "the control $program was not built"
  if "$program" >"$build/control_$name.log" 2>&1; then
    die "the broken control '$name' passed: the sanitizer build does not catch findings"
  fi
  grep -q "$report" "$build/control_$name.log" ||
    die "the broken control '$name' failed without a '$report' report (see $build/control_$name.log)"
  say "control $name: stopped with a report, as it must be"
done

# 2. The whole test suite.
quiet_ctest sanitize.sh "$build" -j "$JOBS" || die "tests failed in the sanitizer build (reports above)"

# 3. The winning route through the shipped map: the longest stretch of real
# play, from the first frame of a game to the result panel.
route="$top/docs/route.txt"
[ -f "$route" ] || die "no docs/route.txt: remake it with tools/fieldcheck/make_docs.sh"
{
  # In a folder of its own: the game writes its run.log where it runs.
  play="$build/route-play"
  rm -rf "$play"
  mkdir -p "$play"
  ln -s "$top/resource" "$play/resource"
  cd "$play"
  if ! "$build/quorvix-replay" --from play --no-draw --input "$route" >"$build/route.log" 2>&1; then
    cat "$build/route.log"
    die "the winning route failed in the sanitizer build"
  fi
  say "route: $(tail -n 1 "$build/route.log")"
  tail -n 1 "$build/route.log" | grep -q ', scene 4, .*(20 held)' ||
    die "the route no longer wins with all 20 items: remake it with tools/fieldcheck/make_docs.sh"
}

say "no findings, every test passed"
