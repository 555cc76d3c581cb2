#!/usr/bin/env bash
# Nobody hears the generated sounds while they are made, so this draws them:
# a spectrogram of every effect (the whole band, and below 1 kHz where the
# rumbles and booms are) and of the first minute of the tune, once as the
# game's soundfont plays it in fluidsynth and once as the game itself plays
# it through its own mixer, as PNG files in build/spectrograms/, with each
# effect's levels. Run scripts/setup.sh first; it installs sox and
# fluidsynth. The game's own render runs the harness, under Xvfb when there
# is no display.
set -euo pipefail
cd "$(dirname "$0")/.."
data=build/bin/data
out=build/spectrograms
soundfont=/usr/share/sounds/sf2/TimGM6mb.sf2
mkdir -p "$out"

# Whole pixels a second for up to about 1000 pixels across: sox draws a
# column every rate / pixels-per-second samples and drops the rest of the
# sound unless that is a whole number.
pixels_per_second() { awk -v rate="$1" -v len="$2" 'BEGIN {
  step = int(rate * len / 1000); if (step < 1) step = 1
  while (rate % step != 0 || rate * len / step > 1000) step++
  print rate / step }'; }

for wav in "$data"/sounds/*.wav; do
  name=$(basename "$wav" .wav)
  len=$(soxi -D "$wav")
  sox "$wav" -n spectrogram -X "$(pixels_per_second 22050 "$len")" -y 257 -z 90 -t "$name" \
    -o "$out/$name.png"
  sox "$wav" -n rate 2k spectrogram -X "$(pixels_per_second 2000 "$len")" -y 257 -z 90 \
    -t "$name below 1 kHz" -o "$out/$name-low.png"
  levels=$(sox "$wav" -n stats 2>&1 | awk '/^Pk lev dB/ {pk=$4} /^RMS lev dB/ {rms=$4}
    /^Length s/ {len=$3} END {printf "%5.2f s  peak %6.1f dB  RMS %6.1f dB", len, pk, rms}')
  printf '%-10s %s\n' "$name" "$levels"
done

fluidsynth -ni -q -g 0.5 -r 22050 -F "$out/wizard3.wav" "$soundfont" "$data/music/wizard3.mid" \
  >/dev/null
sox "$out/wizard3.wav" -n trim 0 60 gain -n -1 spectrogram -x 1800 -y 513 -z 80 -t "wizard3.mid, first minute" \
  -o "$out/wizard3.png"
sox "$out/wizard3.wav" -n trim 0 60 gain -n -1 rate 4k spectrogram -x 1800 -y 513 -z 80 \
  -t "wizard3.mid, first minute, below 2 kHz" -o "$out/wizard3-low.png"

# The harness's tune mode plays the tune through the game's sound set-up and
# ends the run after a minute of mixed frames; SDL's disk driver writes what
# the mixer makes, as fast as the synthesiser goes. The mode says at which
# frame the tune began: what comes before is the device's silence.
raw=$PWD/$out/wizard3-mixer.raw
harness=(build/bin/vesk-harness --mode tune --frames 120000)
[ -n "${DISPLAY:-}" ] || harness=(xvfb-run -a -s "-screen 0 1280x1024x24" "${harness[@]}")
start=$(SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$raw SDL_DISKAUDIODELAY=0 "${harness[@]}" 2>/dev/null |
  sed -n 's/^tune: started at frame //p')
if [ -z "$start" ]; then
  echo "the tune did not play through the game's mixer" >&2
  exit 1
fi
sox -t raw -r 22050 -e signed -b 16 -c 2 "$raw" "$out/wizard3-mixer.wav" trim "${start}s" 60
rm -f "$raw"
sox "$out/wizard3-mixer.wav" -n gain -n -1 spectrogram -x 1800 -y 513 -z 80 \
  -t "wizard3.mid through the game's mixer, first minute" -o "$out/wizard3-mixer.png"
sox "$out/wizard3-mixer.wav" -n gain -n -1 rate 4k spectrogram -x 1800 -y 513 -z 80 \
  -t "wizard3.mid through the game's mixer, first minute, below 2 kHz" \
  -o "$out/wizard3-mixer-low.png"
levels=$(sox "$out/wizard3-mixer.wav" -n stats 2>&1 | awk '/^Pk lev dB/ {pk=$4}
  /^RMS lev dB/ {rms=$4} END {printf "peak %.1f dB  RMS %.1f dB", pk, rms}')
echo "tune: $(soxi -d "$out/wizard3.wav") rendered by fluidsynth; a minute through the game's mixer ($levels); spectrograms in $out/"
