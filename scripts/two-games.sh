#!/bin/sh
# Two games on one data folder for SECONDS (default 60): one plays a chosen level (--level 50, then
# 51, ...: it stores a new best score each time, never the level), the other plays on from the stored
# level, each started again as soon as it ends. settings.ini is sampled every 0.1 s; a Level lower than in the sample
# before is a lost update. Prints the samples' Level values, then the counts.
# Usage: scripts/two-games.sh BINARY [SECONDS]
set -u
bin=$1
seconds=${2:-60}
dir=$(mktemp -d)
printf 'Level=1\n' >"$dir/settings.ini"
end=$(($(date +%s) + seconds))
(level=50; while [ "$(date +%s)" -lt "$end" ]; do
    "$bin" --headless --autoplay --level $level --frames 3000 --data-dir "$dir" >/dev/null 2>&1
    level=$((level + 1))
done) &
chosen=$!
(while [ "$(date +%s)" -lt "$end" ]; do
    "$bin" --headless --autoplay --frames 6000 --data-dir "$dir" >/dev/null 2>&1
done) &
onward=$!
samples=0 lost=0 last=0 seq=""
while [ "$(date +%s)" -lt "$end" ]; do
    level=$(sed -n 's/^Level=//p' "$dir/settings.ini")
    level=${level:-0}
    samples=$((samples + 1))
    [ "$level" -lt "$last" ] && lost=$((lost + 1))
    [ "$level" != "$last" ] && seq="$seq $level"
    last=$level
    sleep 0.1
done
wait $chosen $onward
echo "Level as sampled (changes only):$seq"
echo "samples=$samples lost_updates=$lost final: $(tr '\n' ' ' <"$dir/settings.ini")"
rm -rf "$dir"
