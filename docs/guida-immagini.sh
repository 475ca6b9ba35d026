#!/usr/bin/env bash
# Takes again the pictures of docs/guida.md from the real programs: each program in an xterm
# on a virtual X server (Xvfb), typed into through tmux, and urna's graph in its own window,
# each screenshotted with ImageMagick's import. The page's pictures come from web/test.
# Usage: docs/guida-immagini.sh [BUILD_DIR]   (default build/, with urna's window: libsdl2-dev)
# Needs xvfb, xterm, tmux, imagemagick and the DejaVu fonts.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=$(realpath "${1:-build}")/bin
{ [ -x "$bin/urna" ] && [ -x "$bin/scelta" ]; } || { echo "no urna and scelta in $bin"; exit 1; }
work=$(mktemp -d)
tmux=(tmux -L guida-immagini -f /dev/null)
xvfb_pid=""
cleanup() {
  "${tmux[@]}" kill-server 2>/dev/null || true
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# 1920 × 1200: the graph's window is scaled up by 2, as on a usual screen.
Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp 3>"$work/display" </dev/null \
  >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
DISPLAY=":$(head -n 1 "$work/display")"
export DISPLAY

# start PROGRAM COLUMNS ROWS [SETTING]: the program, with no locale set, in an xterm of that
# size, on this display unless SETTING says otherwise.
session=0
start() {
  session=$((session + 1))
  "${tmux[@]}" new-session -d -s "s$session" -x "$2" -y "$3" \
    "env -i PATH=/usr/bin:/bin TERM=xterm-256color ${4-DISPLAY=$DISPLAY} $bin/$1; sleep 60"
  # The last one goes after the new one is there: a tmux server with no session ends.
  [ "$session" -eq 1 ] || "${tmux[@]}" kill-session -t "s$((session - 1))"
  "${tmux[@]}" set -g status off
  xterm -T terminale -geometry "$2x$3+0+0" -fa 'DejaVu Sans Mono' -fs 11 -bg black -fg "#e8e8e8" \
    -e "${tmux[@]}" attach -t "s$session" >/dev/null 2>&1 &
  sleep 1.5
}
# type KEY...: keys to the program, then time for it to draw.
type() {
  "${tmux[@]}" send-keys -t "s$session" "$@"
  sleep 0.7
}
# shot WINDOW FILE: the window of that name into docs/FILE.
shot() {
  import -window "$1" "docs/$2"
  echo "docs/$2"
}

# Choice 1: the population 1, 2, 3, 4 and samples of 3; each key after a key wait has begun.
population() {
  type 1 Enter
  type 4 Enter
  type "1 2 3 4" Enter
  type 3 Enter
  type x
}

start urna 80 17
shot terminale guida-urna-menu.png
start urna 80 36
population
type 2 Enter
shot terminale guida-urna-medie.png
type x
shot terminale guida-urna-varianze.png
type x
type x
type 4 Enter
sleep 1
shot urna guida-finestra.png

# Without a display the graph is drawn in the terminal itself.
start urna 80 30 ""
population
type 2 Enter
type x
type x
type x
type 4 Enter
shot terminale guida-grafico-terminale.png

start scelta 80 12
type 1 Enter
type 3 Enter
type 0.5 Enter
type 0.3 Enter
type 0.2 Enter
type 2 Enter
type "100 60 50 60 -20 40" Enter
shot terminale guida-scelta-medie.png
type x
type 2 Enter
type 2 Enter
shot terminale guida-scelta-criteri.png
