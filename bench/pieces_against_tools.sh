#!/usr/bin/env bash
# Measures sonvark-cli side by side with the plain commands people would use for the same job:
# the two take turns (A B A B ...), one warm-up each, then ROUNDS counted rounds (5 unless
# SONVARK_BENCH_ROUNDS says otherwise), and the script prints the median wall time of each and
# the median of the rounds' own ratios. Run it on a quiet machine: a busy one swings the ratios.
#
#   bench/pieces_against_tools.sh ROW [BUILD_DIR]
#
# ROW is one of:
#   jobs1         ten 3-minute WAVs to 60 s MP3 pieces, `sonvark-cli --jobs 1`, against one
#                 segmenting FFmpeg command per file, one after another
#   jobs2         the same with `--jobs 2`, against the same commands one after another
#   short-pieces  a 10-minute WAV to 2 s MP3 pieces against one segmenting command
#   second-files  200 one-second WAVs to MP3 with `--jobs 1`, against one segmenting command per
#                 file
#   original      a 20-minute 128 kbit/s MP3 into 5-minute pieces with `--format original`,
#                 against `mp3splt -t 5.0` (Debian package mp3splt)
# The rows of the window are bench_window_files (see bench/README.md).
set -euo pipefail

row="${1:?which row: jobs1, jobs2, short-pieces, second-files or original}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${2:-$root/build}"
cli="$build/bin/sonvark-cli"
rounds="${SONVARK_BENCH_ROUNDS:-5}"
ffmpeg="${SONVARK_BENCH_FFMPEG:-ffmpeg}"

work="$(mktemp -d "${TMPDIR:-/tmp}/sonvark-tools-XXXXXX")"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/in" "$work/a" "$work/b"

tone() { # tone SECONDS FILE [extra ffmpeg output options]
    local seconds="$1" file="$2"
    shift 2
    "$ffmpeg" -v error -f lavfi -i "sine=frequency=440:duration=$seconds:sample_rate=44100" \
        -ac 2 "$@" -y "$file"
}

# The segmenting command that cuts one file into MP3 pieces as Sonvark's MP3 choice does.
segment() { # segment INPUT SECONDS OUTPUT_PREFIX
    "$ffmpeg" -v error -i "$1" -f segment -segment_time "$2" -c:a libmp3lame -b:a 128k \
        -ar 44100 -ac 2 -y "$3%05d.mp3"
}

case "$row" in
jobs1 | jobs2)
    for i in $(seq -w 1 10); do tone 180 "$work/in/tone$i.wav"; done
    jobs="${row#jobs}"
    run_a() { "$cli" --jobs "$jobs" --split 60 --output "$work/a" "$work"/in/*.wav 2>/dev/null; }
    run_b() { for f in "$work"/in/*.wav; do segment "$f" 60 "$work/b/$(basename "$f" .wav)"; done; }
    ;;
short-pieces)
    tone 600 "$work/in/long.wav"
    run_a() { "$cli" --jobs 1 --split 2 --output "$work/a" "$work/in/long.wav" 2>/dev/null; }
    run_b() { segment "$work/in/long.wav" 2 "$work/b/long"; }
    ;;
second-files)
    tone 1 "$work/in/one.wav"
    for i in $(seq -w 1 200); do cp "$work/in/one.wav" "$work/in/s$i.wav"; done
    rm "$work/in/one.wav"
    run_a() { "$cli" --jobs 1 --split 60 --output "$work/a" "$work/in" 2>/dev/null; }
    run_b() { for f in "$work"/in/*.wav; do segment "$f" 60 "$work/b/$(basename "$f" .wav)"; done; }
    ;;
original)
    tone 1200 "$work/in/long.mp3" -b:a 128k
    run_a() {
        "$cli" --format original --split 5m --output "$work/a" "$work/in/long.mp3" 2>/dev/null
    }
    run_b() { mp3splt -q -t 5.0 -d "$work/b" "$work/in/long.mp3" >/dev/null; }
    ;;
*)
    echo "unknown row: $row" >&2
    exit 2
    ;;
esac

seconds() { # seconds COMMAND: runs it in a fresh output folder and prints its wall time
    rm -rf "$work/a" "$work/b"
    mkdir -p "$work/a" "$work/b"
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null
    end=$(date +%s.%N)
    awk -v a="$start" -v b="$end" 'BEGIN { printf "%.6f", b - a }'
}

run_a >/dev/null || true
run_b >/dev/null || true
a_times=()
b_times=()
ratios=()
for ((round = 0; round < rounds; round++)); do
    if ((round % 2 == 0)); then
        a=$(seconds run_a)
        b=$(seconds run_b)
    else
        b=$(seconds run_b)
        a=$(seconds run_a)
    fi
    a_times+=("$a")
    b_times+=("$b")
    ratios+=("$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.6f", a / b }')")
    printf 'round %d: sonvark %.3f s, other %.3f s, ratio %.3f\n' "$((round + 1))" "$a" "$b" \
        "${ratios[-1]}"
done

median() { printf '%s\n' "$@" | sort -g | awk '{v[NR]=$1} END {print (NR%2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2)}'; }
printf '%s: sonvark median %.3f s, other median %.3f s, median of the rounds'"'"' ratios %.3f\n' \
    "$row" "$(median "${a_times[@]}")" "$(median "${b_times[@]}")" "$(median "${ratios[@]}")"
