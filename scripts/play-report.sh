#!/usr/bin/env bash
# Plays levels FIRST to LAST with the headless autoplay and sums up every maze: how many were finished,
# the median and longest time of those, the ones left after 120 s and the balls that crossed a wall.
# Each process plays CHUNK levels in a row, and as many processes run at once as there are cores, so
# the physics figures in the reports are those of a busy machine. A level plays the same whatever
# was played before it, but for the first level of each process, which has no advert before it and
# starts turning at once: a different CHUNK changes those levels only, so compare builds with the
# same one.
#
# usage: scripts/play-report.sh [FIRST-LAST] [CHUNK] [OUT]   (defaults: 1-60, 4, build/play-report)
# The game is build/spinfall (GAME= to use another, GAME_ARGS= to add options such as --ball-seed 3);
# each chunk's report and log stay in OUT.
set -euo pipefail

range=${1:-1-60}
chunk=${2:-4}
out=${3:-build/play-report}
game=${GAME:-build/spinfall}
first=${range%-*}
last=${range#*-}
if ! [[ $first =~ ^[0-9]+$ && $last =~ ^[0-9]+$ && $chunk =~ ^[0-9]+$ ]] || ((first < 1 || last < first || chunk < 1)); then
  echo "usage: $0 [FIRST-LAST] [CHUNK] [OUT], with 1 <= FIRST <= LAST and CHUNK >= 1" >&2
  exit 2
fi
[ -x "$game" ] || { echo "$0: no game at $game (run make build first)" >&2; exit 1; }

rm -rf "$out"
mkdir -p "$out"
for ((a = first; a <= last; a += chunk)); do
  b=$((a + chunk - 1 < last ? a + chunk - 1 : last))
  echo "$a-$b"
done | xargs -P "$(nproc)" -I{} sh -c \
  '"$1" --headless --autoplay --levels {} --report "$2/report_{}.json" --data-dir "$2/data_{}" $3 >/dev/null 2>"$2/log_{}.txt" ||
   echo "levels {}: the game failed, see $2/log_{}.txt" >&2' _ "$game" "$out" "${GAME_ARGS:-}"

# Every maze's line in the logs reads "level L maze S: T s, N out", with ", stuck" at its end if left.
lines=$(cat "$out"/log_*.txt | grep -E '^level [0-9]+ maze [0-9]+: ' | sort -k2,2n -k4,4n || true)
mazes=$(printf '%s\n' "$lines" | grep -c '^level' || true)
finished=$(printf '%s\n' "$lines" | grep '^level' | grep -vc ', stuck$' || true)
times=$(printf '%s\n' "$lines" | grep '^level' | grep -v ', stuck$' | awk '{ print $5 + 0 }' | sort -n)
summary=$(printf '%s\n' "$times" | awk 'NF { t[++n] = $1 } END {
  if (n == 0) { print "median -, longest -"; exit }
  printf "median %.1f s, longest %.1f s", (n % 2 ? t[(n + 1) / 2] : (t[n / 2] + t[n / 2 + 1]) / 2), t[n] }')
left=$(printf '%s\n' "$lines" | grep ', stuck$' | awk '{ printf " %d/%d (%d out)", $2, $4, $7 }' || true)
echo "levels $range in chunks of $chunk: $mazes mazes, $finished finished, $summary"
echo "left after 120 s:${left:- none}"
crossings=$(cat "$out"/report_*.json 2>/dev/null | grep -o '"wallCrossings":[0-9]*' | awk -F: '{ s += $2 } END { print s + 0 }')
echo "balls through a wall: $crossings"
