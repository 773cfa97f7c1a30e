# F9 switches to full screen: the picture at the largest whole multiple of
# 320 x 240 that fits the screen, each game pixel a solid block, centred on
# black. F9 again returns to the window at its scale, showing the same picture.
. "$(dirname "$0")/window_lib.sh"
: "${XVFB_SCREEN:=640x480x24}"
window_setup
game_start
want="$((320 * WINDOW_SCALE))x$((240 * WINDOW_SCALE))"
xvfb_wait_for 10 window_size_is "$want" || fail "the window is $size, wanted $want"
play_until_message
grab before.png
window_place() {
  xwininfo -id "$WINDOW" | awk '/Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 } END { print x "," y }'
}
place_before=$(window_place)

screen_w=${XVFB_SCREEN%%x*}
rest=${XVFB_SCREEN#*x}
screen_h=${rest%%x*}
full=$((screen_w / 320))
[ $((screen_h / 240)) -lt "$full" ] && full=$((screen_h / 240))
picture="$((320 * full))x$((240 * full))"
place="+$(((screen_w - 320 * full) / 2))+$(((screen_h - 240 * full) / 2))"

# The whole screen shows the picture of before.png blown up by $full in the
# middle, and black around it.
full_screen_shown() {
  xvfb_shot "$WORK/fullscreen.png"
  convert "$WORK/fullscreen.png" -crop "$picture$place" +repage "$WORK/full-picture.png"
  convert "$WORK/full-picture.png" -sample 320x240! "$WORK/full-small.png"
  convert "$WORK/full-small.png" -sample "$picture!" "$WORK/full-blocks.png"
  xvfb_same_image "$WORK/full-small.png" "$WORK/before.png" &&
    xvfb_same_image "$WORK/full-picture.png" "$WORK/full-blocks.png" &&
    [ "$(convert "$WORK/fullscreen.png" -fill black -draw "rectangle $(((screen_w - 320 * full) / 2)),$(((screen_h - 240 * full) / 2)) $(((screen_w + 320 * full) / 2 - 1)),$(((screen_h + 240 * full) / 2 - 1))" -format '%[fx:maxima]' info:)" = 0 ]
}

xvfb_press F9
xvfb_wait_for 10 window_size_is "${screen_w}x${screen_h}" || fail "F9 left the window at $size, not full screen"
xvfb_wait_for 10 full_screen_shown ||
  fail "full screen does not show the picture as solid ${full}x blocks of $picture at $place on black (see $WORK/fullscreen.png)"
xvfb_press F9
xvfb_wait_for 10 window_size_is "$want" || fail "the second F9 left the window at $size, not $want"
place_is() {
  place=$(window_place)
  [ "$place" = "$place_before" ]
}
xvfb_wait_for 10 place_is || fail "the window came back at $place, not at $place_before"
xvfb_wait_for 10 picture_still || fail "the picture did not come back to rest"
grab after.png
xvfb_same_image "$WORK/before.png" "$WORK/after.png" ||
  fail "the window shows another picture after F9 twice ($(compare -metric AE "$WORK/before.png" "$WORK/after.png" null: 2>&1) pixels differ)"
xvfb_press Escape
game_expect_quit "Escape"
echo "ok: full screen $picture$place on $XVFB_SCREEN"
