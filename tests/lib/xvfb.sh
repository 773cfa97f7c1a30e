# Shell helpers for tests that drive the real game in a real X server.
# Source this file, then:
#   xvfb_start            starts Xvfb on a free display and openbox on it;
#                         exports DISPLAY; stopped again when the shell exits
#   xvfb_window           waits for the game's window and prints its id
#   xvfb_press KEY [SEC]  holds a key long enough for a frame to sample it
#   xvfb_close WINDOW     asks the window to close (the close button)
#   xvfb_shot FILE.png    saves the whole screen
# Needs xvfb, openbox, xdotool, wmctrl and imagemagick (scripts/deps.sh test).

XVFB_PIDS=""

xvfb_stop() {
  for pid in $XVFB_PIDS; do kill "$pid" 2>/dev/null || true; done
  for pid in $XVFB_PIDS; do wait "$pid" 2>/dev/null || true; done
  XVFB_PIDS=""
}

xvfb_start() {
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp -noreset 3>"$fifo" >/dev/null 2>&1 &
  XVFB_PIDS="$!"
  read -r number <"$fifo"
  rm -f "$fifo"
  export DISPLAY=":$number"
  openbox >/dev/null 2>&1 &
  XVFB_PIDS="$XVFB_PIDS $!"
  trap xvfb_stop EXIT
  # The software renderer: the default GL path burns a core under Xvfb.
  export SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=software
  # Wait until the window manager has taken the screen.
  for _ in $(seq 1 100); do
    if wmctrl -m >/dev/null 2>&1; then return 0; fi
    sleep 0.05
  done
  echo "openbox did not start on $DISPLAY" >&2
  return 1
}

xvfb_window() {
  timeout 20 xdotool search --sync --name '^Quorvix 2007$' | head -n 1
}

xvfb_press() {
  xdotool keydown "$1"
  sleep "${2:-0.1}"
  xdotool keyup "$1"
}

xvfb_close() {
  wmctrl -i -c "$1"
}

xvfb_shot() {
  import -window root "$1"
}
