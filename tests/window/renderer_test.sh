# Under Xvfb OpenGL draws on the processor (the server offers no direct
# rendering), so the game chooses SDL's software renderer itself and never
# loads OpenGL, which SDL's default renderer would (checked by hand with
# SDL_RENDER_DRIVER=opengl; not run here, as llvmpipe's JIT deadlocks under
# the sanitizer build's unwinder).
. "$(dirname "$0")/window_lib.sh"
window_setup
unset SDL_RENDER_DRIVER SDL_FRAMEBUFFER_ACCELERATION
game_start
xvfb_wait_for 20 title_shown || fail "the title did not appear"
if grep -qE 'libGL(X)?[^/]*\.so' "/proc/$GAME_PID/maps"; then
  fail "without SDL_RENDER_DRIVER the game loaded OpenGL"
fi
xvfb_press Escape
game_expect_quit "Escape"
echo "ok"
