#!/usr/bin/env bash
# Idle CPU of a program on the text framework: the demonstration program
# (menu bar, status line, a clock the idle hook keeps), or the COMMAND given,
# runs in a detached tmux session with nothing happening, and its user +
# system time over SECONDS of wall time is reported as a share of one core
# (target: under 1%).
#
# Usage: bench/tv_idle_cpu.sh [BUILD_DIR] [SECONDS] [COMMAND]
#        (default: build, 10, the demonstration program)
#   e.g. bench/tv_idle_cpu.sh build 30 "ORVEX_HOME=$(mktemp -d) build/src/orvex --com2 none"
set -euo pipefail
build=${1:-build}
seconds=${2:-10}
demo=${3:-"$build/tests/orvex_tv_demo"}
[ -n "${3:-}" ] || [ -x "$demo" ] || { echo "no $demo: build the tests first" >&2; exit 1; }
command -v tmux > /dev/null || { echo "tmux is not installed" >&2; exit 1; }

socket="orvex-idle-$$"
conf=$(mktemp)
printf 'set -g status off\nset -g default-terminal tmux-256color\n' > "$conf"
tmux=(tmux -u -L "$socket" -f "$conf")
trap '"${tmux[@]}" kill-server 2>/dev/null || true; rm -f "$conf"' EXIT

LC_ALL=C.UTF-8 "${tmux[@]}" new-session -d -x 80 -y 25 "LC_ALL=C.UTF-8 $demo"
sleep 1  # let it start and draw
pid=$("${tmux[@]}" display-message -p '#{pane_pid}')
ticks=$(getconf CLK_TCK)

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
before=$(cpu_ticks "$pid")
start=$(date +%s.%N)
sleep "$seconds"
after=$(cpu_ticks "$pid")
end=$(date +%s.%N)

awk -v b="$before" -v a="$after" -v s="$start" -v e="$end" -v hz="$ticks" 'BEGIN {
  used = (a - b) / hz; wall = e - s;
  printf "idle CPU: %.3f s of CPU in %.1f s = %.2f%% of one core\n", used, wall, 100 * used / wall }'
