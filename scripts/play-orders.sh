#!/usr/bin/env bash
# Plays levels FIRST to LAST in six orders of play, chunks of 4, 3, 5, 2, 6 and 1 levels per process
# (scripts/play-report.sh for each), and sums them up. Each chunk size gives every maze another history
# before it, and so other physics, so the mazes left differ from one order to the next: the total over
# the six is the figure to compare builds by.
#
# usage: scripts/play-orders.sh [FIRST-LAST] [OUT]   (defaults: 1-60, build/play-orders)
# The game is build/spinfall (GAME= to use another); each order's reports and logs stay in OUT/cN.
set -euo pipefail

range=${1:-1-60}
out=${2:-build/play-orders}
here=$(dirname "$0")
mkdir -p "$out"
total=0
finished=0
for chunk in 4 3 5 2 6 1; do
  summary=$("$here/play-report.sh" "$range" "$chunk" "$out/c$chunk")
  echo "$summary"
  # The first line reads "levels A-B in chunks of C: M mazes, F finished, ...".
  counts=$(printf '%s\n' "$summary" | head -1 | sed -E 's/.*: ([0-9]+) mazes, ([0-9]+) finished.*/\1 \2/')
  total=$((total + ${counts% *}))
  finished=$((finished + ${counts#* }))
done
echo "levels $range in six orders: $finished of $total mazes finished"
