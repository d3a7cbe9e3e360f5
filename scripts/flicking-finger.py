#!/usr/bin/env python3
"""Writes an input script (--input) of a player who circles a finger round the screen centre and turns
back every second: the physics' hardest play. Used to measure the physics cost of a fast player:

    scripts/flicking-finger.py 60 400 > flick.jsonl
    build/spinfall --headless --input flick.jsonl --level 106 --physics-stats

usage: flicking-finger.py [SECONDS] [FINGER_DEGREES_PER_SECOND] [SECONDS_PER_REVERSAL]
"""
import math
import sys

seconds = float(sys.argv[1]) if len(sys.argv) > 1 else 60
rate = float(sys.argv[2]) if len(sys.argv) > 2 else 400
every = float(sys.argv[3]) if len(sys.argv) > 3 else 1
frame = 1 / 60
angle = 0.0
t = 0.2
first = True
while t < seconds:
    direction = 1 if int(t / every) % 2 == 0 else -1
    angle += math.radians(direction * rate * frame)
    kind = "down" if first else "move"
    print(f'{{"t":{t:.4f},"type":"{kind}","x":{0.5 - 0.3 * math.sin(angle):.6f},"y":{0.5 - 0.17 * math.cos(angle):.6f}}}')
    first = False
    t += frame
print(f'{{"t":{seconds:.4f},"type":"up","x":{0.5 - 0.3 * math.sin(angle):.6f},"y":{0.5 - 0.17 * math.cos(angle):.6f}}}')
