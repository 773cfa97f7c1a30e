# Helpers of the test scripts for a short report: each step's output goes to
# a log file, a passing step prints one line, and a failing step prints its
# whole log. Sourced by scripts/test.sh, sanitize.sh, fuzz.sh and web.sh.
#   quiet_run NAME LOG COMMAND...  runs COMMAND with its output in LOG
#   quiet_build NAME DIR [ARGS...] cmake --build DIR with JOBS jobs, one line: the step count
#   quiet_ctest NAME DIR [ARGS...] ctest in DIR, one line: the summary, and
#                                  one more naming the skipped tests and why

. "$top/scripts/jobs.sh"  # every sourcing script has set top

quiet_run() {
  _quiet_name=$1 _quiet_log=$2
  shift 2
  mkdir -p "$(dirname "$_quiet_log")"
  if "$@" >"$_quiet_log" 2>&1; then
    return 0
  else
    _quiet_status=$?
    cat "$_quiet_log"
    echo "$_quiet_name: FAILED (status $_quiet_status; the output above is in $_quiet_log)"
    return "$_quiet_status"
  fi
}

quiet_build() {
  _quiet_name=$1 _quiet_dir=$2
  shift 2
  quiet_run "$_quiet_name" "$_quiet_dir/logs/build.log" cmake --build "$_quiet_dir" -j "$JOBS" "$@" || return
  # Ninja numbers its steps [done/total]; none (or a glob check, 0) when all
  # was up to date.
  _quiet_steps=$(sed -n 's/^\[\([0-9]*\)\/[0-9]*\].*/\1/p' "$_quiet_dir/logs/build.log" | tail -n 1)
  if [ -n "$_quiet_steps" ] && [ "$_quiet_steps" != 0 ]; then
    echo "$_quiet_name: built $_quiet_dir ($_quiet_steps steps)"
  else
    echo "$_quiet_name: $_quiet_dir is up to date"
  fi
}

quiet_ctest() {
  _quiet_name=$1 _quiet_dir=$2
  shift 2
  (cd "$_quiet_dir" && quiet_run "$_quiet_name" "$_quiet_dir/logs/ctest.log" \
     ctest --output-on-failure "$@") || return
  _quiet_summary=$(grep -E '^[0-9]+% tests passed|^No tests were found' "$_quiet_dir/logs/ctest.log" || true)
  _quiet_time=$(sed -n 's/^Total Test time (real) = *//p' "$_quiet_dir/logs/ctest.log")
  echo "$_quiet_name: ${_quiet_summary:-ctest gave no summary} in ${_quiet_time:-?}"
  _quiet_skips=$(quiet_skips "$_quiet_dir/logs/ctest.log" "$_quiet_dir/Testing/Temporary/LastTest.log")
  [ -z "$_quiet_skips" ] || echo "$_quiet_name: $_quiet_skips"
}

# quiet_skips CTEST_LOG LAST_TEST_LOG: the tests ctest skipped, grouped by
# their reason: the line a GoogleTest skip gives after "Skipped", or else a
# test's last line of output. Prints nothing when none was skipped.
quiet_skips() {
  [ -f "$2" ] || set -- "$1"
  awk '
    FILENAME == ARGV[1] && /^\t *[0-9]+ - .* \(Skipped\)$/ {
      sub(/^\t *[0-9]+ - /, ""); sub(/ \(Skipped\)$/, ""); skipped[++count] = $0; next
    }
    FILENAME != ARGV[1] && /^[0-9]+\/[0-9]+ Test: / { sub(/^[0-9]+\/[0-9]+ Test: /, ""); name = $0; next }
    FILENAME != ARGV[1] && name != "" && /^Output:$/ { output = 1; last = ""; getline; next }
    FILENAME != ARGV[1] && output && /^<end of output>$/ {
      if (!(name in why)) why[name] = last
      name = ""; output = 0; next
    }
    FILENAME != ARGV[1] && output {
      if (after_skip) { why[name] = $0; after_skip = 0 }
      else if (/: Skipped$/) after_skip = 1
      else if (/[^ ]/ && !/^\[/) last = $0
    }
    END {
      if (!count) exit
      for (t = 1; t <= count; t++) {
        test = skipped[t]
        reason = (test in why && why[test] != "") ? why[test] : "no reason given"
        if (!(reason in names)) order[++reasons] = reason
        names[reason] = names[reason] (names[reason] == "" ? "" : ", ") test
      }
      line = count " skipped:"
      for (i = 1; i <= reasons; i++)
        line = line (i > 1 ? ";" : "") " " order[i] " (" names[order[i]] ")"
      print line
    }' "$@"
}
