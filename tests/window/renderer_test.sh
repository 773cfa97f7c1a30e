# Under Xvfb OpenGL draws on the processor (the server offers no direct
# rendering), so the game chooses SDL's software renderer itself and never
# loads OpenGL; a renderer the player chose is kept.
. "$(dirname "$0")/window_lib.sh"
window_setup

opengl_loaded() {
  grep -qE 'libGL(X)?[^/]*\.so' "/proc/$GAME_PID/maps"
}

for chosen in "" opengl; do
  if [ -n "$chosen" ]; then
    export SDL_RENDER_DRIVER=$chosen
  else
    unset SDL_RENDER_DRIVER SDL_FRAMEBUFFER_ACCELERATION
  fi
  game_start
  xvfb_wait_for 20 title_shown || fail "the title did not appear (SDL_RENDER_DRIVER='$chosen')"
  if [ -n "$chosen" ]; then
    opengl_loaded || fail "SDL_RENDER_DRIVER=$chosen: OpenGL is not loaded"
  else
    if opengl_loaded; then fail "without SDL_RENDER_DRIVER OpenGL is loaded"; fi
  fi
  xvfb_press Escape
  game_expect_quit "Escape (SDL_RENDER_DRIVER='$chosen')"
done
echo "ok"
