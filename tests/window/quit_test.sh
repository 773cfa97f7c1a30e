# The window a new player sees: 320 x 240, captioned "Quorvix 2007"; Escape
# and the window's close button each end the run cleanly.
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
echo "ok"
