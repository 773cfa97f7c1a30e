# The window a new player sees: 320 x 240, captioned "Quorvix 2007"; Escape
# and the window's close button each end the run cleanly. A window scale
# that cannot fit says so.
. "$(dirname "$0")/window_lib.sh"
window_setup

game_start
xwininfo -id "$WINDOW" | grep -q '"Quorvix 2007"$' || fail "the window is not captioned 'Quorvix 2007'"
window_size_is 320x240 || fail "the window is $size, not 320x240"
xvfb_wait_for 20 title_shown || fail "the title did not appear"
xvfb_press Escape
game_expect_quit "Escape"
grep -qx "dYarn system quit." "$WORK/stdout.txt" || fail "the quit line is not on standard output"

game_start
xvfb_wait_for 20 title_shown || fail "the title did not appear"
xvfb_close "$WINDOW" || fail "wmctrl could not ask the window to close"
game_expect_quit "the close button"

# A window scale of the user's that does not fit the screen: one line naming
# the setting and the sizes, exit status 0, and no window.
(cd "$WORK" && SDL12COMPAT_WINDOW_SCALING=1000 timeout 20 "$GAME" >"$WORK/stdout.txt" 2>"$WORK/stderr.txt") ||
  fail "exit status $? with a window scale of 1000"
want="Yarn_init: Couldn't set video mode: SDL12COMPAT_WINDOW_SCALING=1000 asks for a 320000x240000 window, larger than the 640x480 screen (Window is too large.)"
[ "$(cat "$WORK/stdout.txt")" = "$want" ] || fail "with a window scale of 1000 the line is '$(cat "$WORK/stdout.txt")'"
[ "$(tail -n 1 "$WORK/run.log")" = "$want" ] || fail "with a window scale of 1000 the last line of run.log is '$(tail -n 1 "$WORK/run.log")'"
echo "ok"
