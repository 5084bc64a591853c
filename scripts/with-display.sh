#!/usr/bin/env bash
# Runs a command with an X display: the caller's when there is one, else a private virtual one
# (Xvfb, 1280x720x24 unless DUSTRUN_XVFB_SCREEN says another) that lives as long as the command.
# Xvfb picks its own free display number (-displayfd), so several test runs on one machine never
# race for the same number.

set -euo pipefail

if [ -n "${DISPLAY:-}" ]; then exec "$@"; fi

if ! command -v Xvfb >/dev/null; then
  echo "with-display: no DISPLAY and no Xvfb (run scripts/install-deps.sh)" >&2
  exit 1
fi

fifo_dir=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; rm -rf "$fifo_dir"' EXIT
mkfifo "$fifo_dir/display"
Xvfb -displayfd 3 -screen 0 "${DUSTRUN_XVFB_SCREEN:-1280x720x24}" -nolisten tcp -noreset 3>"$fifo_dir/display" 2>"$fifo_dir/log" &
xvfb=$!
if ! read -r -t 20 number <"$fifo_dir/display"; then
  echo "with-display: Xvfb did not start:" >&2
  cat "$fifo_dir/log" >&2
  exit 1
fi
export DISPLAY=":$number"
"$@"
