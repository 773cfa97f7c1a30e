# Under Xvfb OpenGL draws on the processor (the server offers no direct
# rendering), so the game chooses SDL's software renderer itself and never
# loads OpenGL, which SDL's default renderer would (checked by hand with
# SDL_RENDER_DRIVER=opengl; not run here, as llvmpipe's JIT deadlocks under
# the sanitizer build's unwinder). A name SDL has no renderer of (a typo) is
# no choice: the game chooses as if it were unset.
. "$(dirname "$0")/window_lib.sh"
window_setup
unset SDL_FRAMEBUFFER_ACCELERATION
for chosen in "" softwre; do
  if [ -n "$chosen" ]; then export SDL_RENDER_DRIVER="$chosen"; else unset SDL_RENDER_DRIVER; fi
  game_start
  xvfb_wait_for 20 title_shown || fail "SDL_RENDER_DRIVER='$chosen': the title did not appear"
  if grep -qE 'libGL(X)?[^/]*\.so' "/proc/$GAME_PID/maps"; then
    fail "with SDL_RENDER_DRIVER='$chosen' the game loaded OpenGL"
  fi
  xvfb_press Escape
  game_expect_quit "Escape"
done
echo "ok"
