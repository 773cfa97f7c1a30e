#!/bin/sh
# Builds the libFuzzer targets in build-fuzz (clang) and runs each one over its
# seed corpus in fuzz/corpus/<target>/.
#   scripts/fuzz.sh                 a short fixed run: 20000 inputs each, seed 1
#   scripts/fuzz.sh --long SECONDS  fuzz each target for SECONDS
# Exits non-zero when a target crashes, leaks, trips a sanitizer check or
# spends more than 10 s on one input (a hang); the input is left in
# build-fuzz/findings/<target>/.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build-fuzz"
. "$top/scripts/quiet.sh"

mode=short
seconds=0
case "${1:-}" in
  "") ;;
  --long)
    mode=long
    seconds=${2:-}
    case "$seconds" in ''|*[!0-9]*) echo "fuzz.sh: --long needs a number of seconds" >&2; exit 2 ;; esac
    ;;
  *) echo "usage: $0 [--long SECONDS]" >&2; exit 2 ;;
esac

command -v clang++ >/dev/null 2>&1 || { echo "fuzz.sh: clang++ is not installed (apt-get install clang libclang-rt-14-dev)" >&2; exit 1; }

# The game's libraries get coverage instrumentation and the sanitizers; the
# fuzz targets link libFuzzer's main (fuzz/CMakeLists.txt).
CC=clang CXX=clang++ cmake -S "$top" -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVIX_TESTS=OFF -DQUORVIX_SANITIZE=ON -DQUORVIX_FUZZ=ON \
  -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
targets="fuzz_field_load:field_load fuzz_glyph_name:glyph_name fuzz_bmp_header:bmp_header fuzz_wav_header:wav_header fuzz_vorbis_header:vorbis_header fuzz_ogg_tail:ogg_tail fuzz_sound_decode:sound_decode fuzz_helper_decode:helper_decode"
wanted="fuzz_field_load fuzz_glyph_name fuzz_bmp_header fuzz_wav_header fuzz_vorbis_header fuzz_ogg_tail fuzz_sound_decode fuzz_helper_decode"
if [ -f "$top/tools/replay/recording.h" ]; then
  targets="$targets fuzz_recording:recording"
  wanted="$wanted fuzz_recording"
else
  echo "fuzz.sh: tools/replay is not there: the recording target is skipped"
fi
# shellcheck disable=SC2086
quiet_build fuzz.sh "$build" --target $wanted

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$top/tests/lsan.supp:print_suppressions=0"

failed=""
for entry in $targets; do
  target=${entry%%:*}
  corpus=${entry#*:}
  findings="$build/findings/$target"
  work="$build/corpus-work/$corpus"     # new inputs found stay out of the repository
  rm -rf "$findings"
  [ "$mode" = long ] || rm -rf "$work"  # a short run starts from the seeds alone
  mkdir -p "$findings" "$work"
  if [ "$mode" = long ]; then
    limit="-max_total_time=$seconds"
  elif [ "$target" = fuzz_helper_decode ]; then
    limit="-runs=300 -seed=1"       # a helper process for every input that passes the checks
  else
    limit="-runs=20000 -seed=1"
  fi
  # shellcheck disable=SC2086
  if (cd "$findings" && "$build/fuzz/$target" $limit -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$findings/" "$work" "$top/fuzz/corpus/$corpus" >"$findings/log.txt" 2>&1); then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$findings/log.txt")
    echo "fuzz.sh: $target: ${runs:-?} inputs ($limit), no crash"
  else
    cat "$findings/log.txt"
    echo "fuzz.sh: $target FAILED ($limit); the log above is $findings/log.txt"
    failed="$failed $target"
  fi
done

if [ -n "$failed" ]; then
  echo "fuzz.sh: crashes in:$failed"
  exit 1
fi
echo "fuzz.sh: all targets ran clean"
