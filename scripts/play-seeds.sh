#!/usr/bin/env bash
# Plays levels FIRST to LAST with six draws of the balls' starting depths (--ball-seed 0 to 5, four
# levels per process, scripts/play-report.sh for each) and sums them up. A level plays the same
# whatever is played before it, so one run says nothing of how narrowly its mazes were won: the same
# mazes from other starting crowds do, and the total over the six is the figure to compare builds by.
# Six draws still differ by three or so mazes in 1080 from one build to another that plays much the
# same; to tell smaller differences apart, play more: SEEDS="0 1 2 3 4 5 6 7 8 9 10 11".
#
# usage: scripts/play-seeds.sh [FIRST-LAST] [OUT]   (defaults: 1-60, build/play-seeds)
# The game is build/spinfall (GAME= to use another); each seed's reports and logs stay in OUT/sN.
# SEEDS= lists the draws to play (default 0 to 5).
set -euo pipefail

range=${1:-1-60}
out=${2:-build/play-seeds}
here=$(dirname "$0")
mkdir -p "$out"
total=0
finished=0
seeds=${SEEDS:-0 1 2 3 4 5}
for seed in $seeds; do
  [[ $seed =~ ^[0-9]+$ ]] || { echo "$0: SEEDS must list whole numbers, got '$seed'" >&2; exit 2; }
  summary=$(GAME_ARGS="--ball-seed $seed" "$here/play-report.sh" "$range" 4 "$out/s$seed")
  echo "seed $seed: $summary"
  # The first line reads "levels A-B in chunks of C: M mazes, F finished, ...".
  counts=$(printf '%s\n' "$summary" | head -1 | sed -E 's/.*: ([0-9]+) mazes, ([0-9]+) finished.*/\1 \2/')
  total=$((total + ${counts% *}))
  finished=$((finished + ${counts#* }))
done
echo "levels $range with $(wc -w <<<"$seeds" | tr -d ' ') starting draws: $finished of $total mazes finished"
