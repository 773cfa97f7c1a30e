# The X server goes away under a running game: the run still leaves its one
# line on standard output and in run.log, and exits with status 1.
. "$(dirname "$0")/window_lib.sh"
window_setup
game_start
xvfb_wait_for 20 title_shown || fail "the title did not appear"

xvfb_server=${XVFB_PIDS%% *}
kill -KILL "$xvfb_server"
xvfb_wait_for 20 game_gone || fail "the game is still running 20 s after the X server was killed"
status=0
wait "$GAME_PID" || status=$?
GAME_PID=""
[ "$status" = 1 ] || fail "exit status $status after the X server was killed, wanted 1"
want="Yarn_wait: the connection to the display was lost"
[ "$(tail -n 1 "$WORK/run.log")" = "$want" ] ||
  fail "the last line of run.log is '$(tail -n 1 "$WORK/run.log")', wanted '$want'"
[ "$(cat "$WORK/stdout.txt")" = "$want" ] || fail "standard output is '$(cat "$WORK/stdout.txt")'"
echo "ok"
