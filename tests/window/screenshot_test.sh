# F12 writes screenshot.bmp with the frame shown; pressed again later, the
# file holds the later frame.
. "$(dirname "$0")/window_lib.sh"
window_setup
game_start

xvfb_wait_for 20 title_shown || fail "the title did not appear"
press_until z title_gone || fail "z at the title did not lead to the opening"
hold_down_until strip_shown || fail "no opening strip rose into the window"
written() {
  test -s "$WORK/screenshot.bmp"
}
# The game writes the picture beside it and renames it into place, so a
# screenshot.bmp that is there is whole.
press_until F12 written || fail "F12 wrote no screenshot.bmp"
cp "$WORK/screenshot.bmp" "$WORK/first.bmp"
xvfb_all_white "$WORK/first.bmp" && fail "the first screenshot does not show the opening's strip"

press_until z play_shown || fail "z in the opening did not lead to play"
xvfb_wait_for 10 message_at_rest || fail "play did not come to rest on the item's message"
grab shown.png
replaced() {
  ! cmp -s "$WORK/screenshot.bmp" "$WORK/first.bmp"
}
press_until F12 replaced || fail "the second F12 did not replace screenshot.bmp"
xvfb_same_image "$WORK/screenshot.bmp" "$WORK/shown.png" ||
  fail "screenshot.bmp is not the frame shown ($(compare -metric AE "$WORK/screenshot.bmp" "$WORK/shown.png" null: 2>&1) pixels differ)"
xvfb_press Escape
game_expect_quit "Escape"
echo "ok"
