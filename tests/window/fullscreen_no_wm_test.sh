# Without a window manager no window can go full screen on X: F9 leaves the
# scaled window as it was instead of shrinking it to the game's own size.
. "$(dirname "$0")/window_lib.sh"
: "${XVFB_SCREEN:?XVFB_SCREEN is not set}"
export XVFB_NO_WM=1
window_setup
game_start
want="$((320 * WINDOW_SCALE))x$((240 * WINDOW_SCALE))"
xvfb_wait_for 10 window_size_is "$want" || fail "the window is $size, wanted $want"
xvfb_wait_for 20 title_shown || fail "the title did not appear"

# F12 after F9: once the screenshot is there, F9 has been acted on.
written() {
  test -s "$WORK/screenshot.bmp"
}
xvfb_press F9
xvfb_press F12
xvfb_wait_for 10 written || fail "F12 after F9 wrote no screenshot.bmp"
window_size_is "$want" || fail "F9 without a window manager left the window at $size, not $want"
xvfb_press Escape
game_expect_quit "Escape"
echo "ok: $want kept on $XVFB_SCREEN without a window manager"
