# Shell helpers for running the Windows build under wine. Source this file,
# then:
#   wine_prepare PREFIX EXE   makes the wine prefix PREFIX when it is missing
#                             and checks that wine runs EXE (with --help);
#                             prints one line and returns 1 when wine cannot
#                             start, within a bounded time
#   wine_run ARGS...          wine ARGS, standard input empty, killed after
#                             WINE_LIMIT seconds (300)
#   wine_settle               waits for wine's server to end (it lingers about
#                             3 s after a program ends, and a window opened
#                             meanwhile may not show), killing it past 30 s
# Quiet: no wine debug channels, and no prompts to install Mono or Gecko.

export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
WINE_LIMIT=${WINE_LIMIT:-300}

wine_prepare() {
  export WINEPREFIX="$1"
  if ! command -v wine >/dev/null 2>&1; then
    echo "wine cannot start: there is no wine on PATH (scripts/deps.sh windows)"
    return 1
  fi
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$WINEPREFIX"
    if ! timeout 180 wineboot --init >"$WINEPREFIX.log" 2>&1; then
      echo "wine cannot start: wineboot --init failed: $(tail -n 1 "$WINEPREFIX.log")"
      return 1
    fi
    wine_settle
  fi
  _wine_status=0
  _wine_out=$(timeout 60 wine "$2" --help </dev/null 2>&1) || _wine_status=$?
  if [ "$_wine_status" -ne 0 ]; then
    echo "wine cannot start: wine $(basename "$2") --help gave status $_wine_status: $(printf '%s\n' "$_wine_out" | tail -n 1)"
    return 1
  fi
}

wine_run() {
  timeout "$WINE_LIMIT" wine "$@" </dev/null
}

wine_settle() {
  timeout 30 wineserver -w 2>/dev/null || wineserver -k 2>/dev/null || true
}
