#!/usr/bin/env bash
# Nobody hears the generated sounds while they are made, so this draws them:
# a spectrogram of every effect (the whole band, and below 1 kHz where the
# rumbles and booms are) and of the first minute of the tune as the game's
# soundfont plays it, as PNG files in build/spectrograms/, with each effect's
# levels. Run scripts/setup.sh first; it installs sox and fluidsynth.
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
echo "tune: $(soxi -d "$out/wizard3.wav") rendered; spectrograms in $out/"
