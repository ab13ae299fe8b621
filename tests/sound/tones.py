# SPDX-License-Identifier: GPL-3.0-or-later
"""tones.py PLAN RECORDING RATE: the tones of a raw 16-bit mono recording,
found as sound between silences, against the plan's lines "tone START HERTZ":
as many tones, each at the planned pitch within 1 %, from its zero crossings."""
import array
import sys

plan = [line.split() for line in open(sys.argv[1]) if line.startswith("tone ")]
planned = [float(hertz) for _, _, hertz in plan]
samples = array.array("h")
with open(sys.argv[2], "rb") as recording:
    samples.frombytes(recording.read())
rate = int(sys.argv[3])

# A tone is a stretch louder than the floor; 10 ms quieter ends it.
floor, silence = 500, rate // 100
tones, quiet = [], silence
for n, sample in enumerate(samples):
    if abs(sample) < floor:
        quiet += 1
        continue
    if quiet >= silence:
        tones.append([n, n + 1])
    tones[-1][1] = n + 1
    quiet = 0


def pitch(first, end):
    crossings = [n - 1 + samples[n - 1] / (samples[n - 1] - samples[n])
                 for n in range(first + 1, end) if samples[n - 1] < 0 <= samples[n]]
    if len(crossings) < 2:
        return 0.0
    return (len(crossings) - 1) * rate / (crossings[-1] - crossings[0])


heard = [pitch(first, end) for first, end in tones]
starts = [first / rate for first, _ in tones]
print("planned: " + ", ".join(f"{hertz:.1f} Hz" for hertz in planned))
print("heard:   " + ", ".join(f"{hertz:.1f} Hz at {start - starts[0]:.3f} s"
                              for hertz, start in zip(heard, starts)) if heard else "heard:   nothing")
failed = len(heard) != len(planned) or any(
    abs(h - p) > p * 0.01 for h, p in zip(heard, planned))
print("FAIL" if failed else "ok   the recorded tones match the plan")
sys.exit(1 if failed else 0)
