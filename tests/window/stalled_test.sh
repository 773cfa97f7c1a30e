# Presses made while the game cannot read them (stopped with SIGSTOP, as a
# busy machine or a slow mode switch holds it) are all taken once it runs on:
# z at the title, F9 into full screen and back, and Escape.
. "$(dirname "$0")/window_lib.sh"
window_setup
game_start

# stalled_press KEY: the whole tap, down and up, while the game is stopped.
stalled_press() {
  kill -STOP "$GAME_PID"
  xvfb_press "$1"
  kill -CONT "$GAME_PID"
}

xvfb_wait_for 20 title_shown || fail "the title did not appear"
# The title takes presses once its line has first shaken (a few frames in);
# from then on one tap must do.
xvfb_wait_for 10 picture_differs "$WORK/title.png" || fail "the title's line did not move"
stalled_press z
xvfb_wait_for 10 title_gone || fail "z tapped while the game was stopped did not leave the title"
for round in 1 2; do
  stalled_press F9
  xvfb_wait_for 10 eval '! window_size_is 320x240' ||
    fail "F9 tapped while the game was stopped did not leave the window (round $round)"
  stalled_press F9
  xvfb_wait_for 10 window_size_is 320x240 ||
    fail "the second F9 tapped while the game was stopped left the window at $size (round $round)"
done
stalled_press Escape
game_expect_quit "Escape tapped while the game was stopped"
echo "ok"
