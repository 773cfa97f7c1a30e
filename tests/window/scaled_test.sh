# On a screen of XVFB_SCREEN the window opens at WINDOW_SCALE times the game's
# 320 x 240, each game pixel a solid block of that many screen pixels, showing
# the frame F12 saves; F9 twice comes back to the same scaled window.
. "$(dirname "$0")/window_lib.sh"
: "${XVFB_SCREEN:?XVFB_SCREEN is not set}"
window_setup
game_start
want="$((320 * WINDOW_SCALE))x$((240 * WINDOW_SCALE))"
xvfb_wait_for 10 window_size_is "$want" ||
  fail "the window is $size on a $XVFB_SCREEN screen, wanted $want"
play_until_message

# Solid blocks: one pixel of each block, blown up again, is the whole picture.
grab_raw scaled.png
convert "$WORK/scaled.png" -sample 320x240! "$WORK/scaled-small.png"
convert "$WORK/scaled-small.png" -sample "$want!" "$WORK/scaled-blocks.png"
xvfb_same_image "$WORK/scaled.png" "$WORK/scaled-blocks.png" ||
  fail "the game's pixels are not solid blocks ($(compare -metric AE "$WORK/scaled.png" "$WORK/scaled-blocks.png" null: 2>&1) screen pixels differ)"
written() {
  test -s "$WORK/screenshot.bmp"
}
press_until F12 written || fail "F12 wrote no screenshot.bmp"  # whole once there: renamed into place
size=$(identify -format '%wx%h' "$WORK/screenshot.bmp")
[ "$size" = 320x240 ] || fail "screenshot.bmp is $size, not the game's 320x240"
xvfb_same_image "$WORK/screenshot.bmp" "$WORK/scaled-small.png" ||
  fail "the scaled window does not show the game's frame ($(compare -metric AE "$WORK/screenshot.bmp" "$WORK/scaled-small.png" null: 2>&1) pixels differ)"

xvfb_press F9
xvfb_wait_for 10 eval '! window_size_is "$want"' || fail "F9 did not leave the $want window"
xvfb_press F9
xvfb_wait_for 10 window_size_is "$want" || fail "the second F9 left the window at $size, not $want"
xvfb_wait_for 10 picture_still || fail "the picture did not come back to rest"
grab after.png
xvfb_same_image "$WORK/scaled-small.png" "$WORK/after.png" ||
  fail "the window shows another picture after F9 twice"
xvfb_press Escape
game_expect_quit "Escape"
echo "ok: $want on $XVFB_SCREEN"
