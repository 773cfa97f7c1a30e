#!/bin/sh
# quiet_ctest's report of a real ctest run over a hand-written test list: one
# line for the summary, one naming the skipped tests grouped by their reason
# (GoogleTest's skip message, or a script's last line), none when nothing was
# skipped, and the whole log when a test fails.
#   sh tests/scripts/quiet_test.sh REPOSITORY
set -u
top=$1
. "$top/scripts/quiet.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/quorvix-quiet-XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $1"
  failures=$((failures + 1))
}

# A GoogleTest skip as gtest_discover_tests sees it.
gtest_skip() {
  printf '%s\n' "add_test($1 sh -c \"echo '[ RUN      ] $1'; echo 'x_test.cpp:12: Skipped'; echo '$2'; echo '[  SKIPPED ] $1 (0 ms)'\")" \
    "set_tests_properties($1 PROPERTIES SKIP_REGULAR_EXPRESSION \"\\\\[  SKIPPED \\\\]\")"
}

project() {
  mkdir -p "$work/$1"
  cat >"$work/$1/CTestTestfile.cmake"
}

{
  gtest_skip Disk.KeepsTheEarlierShot "mounting a small tmpfs needs root"
  echo 'add_test(Plain.Passes sh -c "echo fine")'
  gtest_skip Disk.KeepsTheEarlierTrace "mounting a small tmpfs needs root"
  echo 'add_test(script.browser sh -c "echo starting; echo '"'"'no chromium: skipped'"'"'; exit 77")'
  echo 'set_tests_properties(script.browser PROPERTIES SKIP_RETURN_CODE 77)'
  echo 'add_test(script.silent sh -c "exit 77")'
  echo 'set_tests_properties(script.silent PROPERTIES SKIP_RETURN_CODE 77)'
} | project skips
out=$(quiet_ctest test.sh "$work/skips") || fail "a run with skips failed: $out"
expected="test.sh: 4 skipped: mounting a small tmpfs needs root (Disk.KeepsTheEarlierShot, Disk.KeepsTheEarlierTrace); no chromium: skipped (script.browser); no reason given (script.silent)"
[ "$(echo "$out" | sed -n 2p)" = "$expected" ] || fail "the skips line is not as expected:
$out"
echo "$out" | head -n 1 | grep -q '^test.sh: 100% tests passed, 0 tests failed out of 5 in ' ||
  fail "the summary line is not first: $out"

echo 'add_test(Plain.Passes sh -c "echo fine")' | project none
out=$(quiet_ctest test.sh "$work/none") || fail "a passing run failed: $out"
[ "$(echo "$out" | wc -l)" -eq 1 ] || fail "a run without skips says more than its summary: $out"

echo 'add_test(Plain.Fails sh -c "echo the reason it failed; exit 1")' | project failing
if out=$(quiet_ctest test.sh "$work/failing"); then
  fail "a failing run passed: $out"
fi
echo "$out" | grep -q 'the reason it failed' || fail "a failing run hides its log: $out"
echo "$out" | tail -n 1 | grep -q '^test.sh: FAILED (status ' || fail "a failing run does not end with FAILED: $out"

[ "$failures" -eq 0 ] || exit 1
echo "quiet_ctest: skips, no skips and a failure reported as expected"
