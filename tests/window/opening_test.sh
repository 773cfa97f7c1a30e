# z at the title leads to the opening: the title goes, and the opening's strip
# rises into the white window, faster with the down key held.
. "$(dirname "$0")/window_lib.sh"
window_setup
game_start

xvfb_wait_for 20 title_shown || fail "the title did not appear"
press_until z title_gone || fail "z at the title did not lead on"
hold_down_until strip_shown || fail "no opening strip rose into the window"
hold_down_until strip_high || fail "the opening strip did not rise to the upper half of the window"
xvfb_press Escape
game_expect_quit "Escape"
echo "ok"
