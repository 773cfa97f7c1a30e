# F10 hides the mouse cursor over the window and shows it again; what the X
# server draws as the cursor is read back through XFixes (cursor-probe).
. "$(dirname "$0")/window_lib.sh"
window_setup
game_start
xdotool mousemove --window "$WINDOW" 160 120 || fail "cannot move the pointer over the window"

cursor_is() {
  state=$("$PROBE" | cut -d' ' -f1)
  [ "$state" = "$1" ]
}
xvfb_wait_for 10 cursor_is shown || fail "the cursor is $state over the window at start"
xvfb_press F10
xvfb_wait_for 10 cursor_is hidden || fail "F10 did not hide the cursor"
xvfb_press F10
xvfb_wait_for 10 cursor_is shown || fail "the second F10 did not show the cursor again"
xvfb_press Escape
game_expect_quit "Escape"
echo "ok"
