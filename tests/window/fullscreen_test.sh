# F9 switches to full screen; F9 again returns to a 320 x 240 window showing
# the same picture.
. "$(dirname "$0")/window_lib.sh"
window_setup
game_start
play_until_message
grab before.png

xvfb_press F9
xvfb_wait_for 10 eval '! window_size_is 320x240' || fail "F9 did not leave the 320x240 window"
xvfb_shot "$WORK/fullscreen.png"
xvfb_press F9
xvfb_wait_for 10 window_size_is 320x240 || fail "the second F9 left the window at $size"
xvfb_wait_for 10 picture_still || fail "the picture did not come back to rest"
grab after.png
xvfb_same_image "$WORK/before.png" "$WORK/after.png" ||
  fail "the window shows another picture after F9 twice ($(compare -metric AE "$WORK/before.png" "$WORK/after.png" null: 2>&1) pixels differ)"
xvfb_press Escape
game_expect_quit "Escape"
echo "ok"
