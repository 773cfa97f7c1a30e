# Shell helpers for tests that drive the real game in a real X server.
# Source this file, then:
#   xvfb_start            starts Xvfb on a free display and openbox on it;
#                         exports DISPLAY; stopped again when the shell exits;
#                         the screen is 640x480x24 unless XVFB_SCREEN says
#                         otherwise (WxHxDEPTH); XVFB_NO_WM=1 leaves openbox
#                         out
#   xvfb_window [TITLE]   waits for the game's window (or one whose title
#                         matches the pattern TITLE) to show; prints its id
#   xvfb_press KEY [SEC]  taps a key (the game takes a press however short,
#                         even one that comes and goes while it is busy);
#                         holds it SEC seconds when given
#   xvfb_close WINDOW     asks the window to close (the close button)
#   xvfb_shot FILE.png    saves the whole screen
#   xvfb_grab WINDOW FILE saves what a window shows
#   xvfb_wait_for SECONDS COMMAND...
#                         runs COMMAND every 0.1 s until it succeeds; fails
#                         after SECONDS
#   xvfb_same_image A B   whether two pictures have the same pixels
#   xvfb_all_white FILE [WxH+X+Y]
#                         whether a picture (or a part of it) is all white
# Needs xvfb, openbox, xdotool, wmctrl, x11-utils and imagemagick
# (scripts/deps.sh test).

XVFB_PIDS=""

xvfb_stop() {
  for pid in $XVFB_PIDS; do kill "$pid" 2>/dev/null || true; done
  for pid in $XVFB_PIDS; do wait "$pid" 2>/dev/null || true; done
  XVFB_PIDS=""
}

xvfb_start() {
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-640x480x24}" -nolisten tcp -noreset 3>"$fifo" >/dev/null 2>&1 &
  XVFB_PIDS="$!"
  read -r number <"$fifo"
  rm -f "$fifo"
  export DISPLAY=":$number"
  trap xvfb_stop EXIT
  # The software renderer: the default GL path burns a core under Xvfb.
  export SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=software
  if [ "${XVFB_NO_WM:-}" = 1 ]; then
    xvfb_wait_for 5 xdpyinfo_ok || { echo "Xvfb on $DISPLAY does not answer" >&2; return 1; }
    return 0
  fi
  openbox >/dev/null 2>&1 &
  XVFB_PIDS="$XVFB_PIDS $!"
  # Wait until the window manager has taken the screen.
  _xvfb_up=no
  for _ in $(seq 1 100); do
    if wmctrl -m >/dev/null 2>&1; then _xvfb_up=yes; break; fi
    sleep 0.05
  done
  if [ "$_xvfb_up" = no ]; then
    echo "openbox did not start on $DISPLAY" >&2
    return 1
  fi
  # openbox names itself before it has finished starting, and a window mapped
  # in between may never be managed (SDL then waits for ever for its window to
  # show). A throwaway window that openbox manages says it is ready.
  for _ in 1 2 3 4 5 6 7 8 9 10; do
    xmessage -title xvfb-ready -geometry +0+0 ready >/dev/null 2>&1 &
    _xvfb_probe=$!
    if xvfb_wait_for 2 xvfb_probe_managed; then
      kill "$_xvfb_probe" 2>/dev/null || true
      wait "$_xvfb_probe" 2>/dev/null || true
      return 0
    fi
    kill "$_xvfb_probe" 2>/dev/null || true
    wait "$_xvfb_probe" 2>/dev/null || true
  done
  echo "openbox on $DISPLAY does not manage windows" >&2
  return 1
}

xdpyinfo_ok() {
  xdpyinfo >/dev/null 2>&1
}

xvfb_probe_managed() {
  wmctrl -l 2>/dev/null | grep -q ' xvfb-ready$'
}

xvfb_window() {
  _xvfb_title=${1:-^Quorvix 2007\$}
  xvfb_wait_for 20 _xvfb_find_window || return 1
  echo "$_xvfb_found"
}

# One search for a window of that title, shown on the screen. A search that
# meets a window destroyed while it looks (SDL makes and drops windows of its
# own at start-up) ends with an X error: that is no window yet, try again.
_xvfb_find_window() {
  _xvfb_found=$(xdotool search --onlyvisible --name "$_xvfb_title" 2>/dev/null | head -n 1)
  [ -n "$_xvfb_found" ]
}

xvfb_press() {
  if [ -n "${2:-}" ]; then
    xdotool keydown "$1"
    sleep "$2"
    xdotool keyup "$1"
  else
    xdotool keydown "$1" keyup "$1"
  fi
}

xvfb_close() {
  wmctrl -i -c "$1"
}

xvfb_shot() {
  import -window root "$1"
}

xvfb_grab() {
  import -window "$1" "$2"
}

xvfb_wait_for() {
  _xvfb_limit=$1
  shift
  _xvfb_tries=$(awk "BEGIN { print int($_xvfb_limit * 10) }")
  while [ "$_xvfb_tries" -gt 0 ]; do
    if "$@"; then return 0; fi
    sleep 0.1
    _xvfb_tries=$((_xvfb_tries - 1))
  done
  return 1
}

xvfb_same_image() {
  # compare prints the number of _xvfb_differing pixels on standard error.
  _xvfb_differing=$(compare -metric AE "$1" "$2" null: 2>&1 || true)
  [ "$_xvfb_differing" = 0 ]
}

xvfb_all_white() {
  if [ -n "${2:-}" ]; then
    _xvfb_lowest=$(convert "$1" -crop "$2" +repage -format '%[fx:minima]' info:)
  else
    _xvfb_lowest=$(convert "$1" -format '%[fx:minima]' info:)
  fi
  [ "$_xvfb_lowest" = 1 ]
}
