#!/usr/bin/env bash
# Runs the GNU parallel recipe of the README ("Converting an archive on many machines") on this
# machine with two job slots: a few short generated inputs, one of them with spaces in its
# name, are split between two sonvark-cli processes that read their share of the list from
# the standard input; every line they print must be a JSON record of a converted file whose
# pieces are there. The same command is run once more through --sshlogin with the local
# machine (":") as its only login, as the recipe for several machines runs it.
# Arguments: the sonvark-cli to run, and an FFmpeg to make the inputs with.
set -euo pipefail
cli="$1"
ffmpeg="$2"
work="$(mktemp -d "${TMPDIR:-/tmp}/sonvark-parallel-XXXXXX")"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/archive/disc 1" "$work/config"
export XDG_CONFIG_HOME="$work/config"
export TMPDIR="$work"
export PATH="$(dirname "$cli"):$PATH"

for name in "disc 1/side a" "disc 1/side b" talk interview; do
    "$ffmpeg" -v error -y -f lavfi -i "sine=frequency=440:duration=2" "$work/archive/$name.wav"
done
cd "$work"
find archive -type f -name '*.wav' | sort > files.list

check() {
    local results="$1" output="$2"
    local lines converted
    lines="$(wc -l < "$results")"
    if [[ "$lines" -ne 4 ]]; then
        echo "parallel-recipe: $lines result lines, expected 4:" >&2
        cat "$results" >&2
        exit 1
    fi
    # Every line is parsed on its own; jq fails on the first one that is not JSON.
    converted="$(jq -s '[.[] | select(.outcome == "converted" and (.pieces | length) == 2 and all(.pieces[]; .seconds > 0.9 and .seconds < 1.1 and .bytes > 0))] | length' "$results")"
    if [[ "$converted" -ne 4 ]]; then
        echo "parallel-recipe: $converted of 4 files converted into two pieces of a second:" >&2
        cat "$results" >&2
        exit 1
    fi
    jq -r '.pieces[].name' "$results" | while IFS= read -r piece; do
        [[ -s "$piece" ]] || { echo "parallel-recipe: $piece is missing" >&2; exit 1; }
    done
    [[ "$(jq -r '.input' "$results" | sort)" == "$(sed "s|^|$work/|" files.list | sort)" ]] || {
        echo "parallel-recipe: the inputs reported are not those of the list" >&2
        exit 1
    }
    [[ "$(find "$output" -type f | wc -l)" -eq 8 ]]
}

# The recipe, locally: two job slots, two names a job.
parallel --pipe -N 2 -j 2 \
    sonvark-cli --report json --jobs 1 --format ogg --split 1s --output "$work/pieces" \
    --files-from - < files.list > results.jsonl 2> progress.log || {
    cat progress.log >&2
    exit 1
}
check results.jsonl "$work/pieces"

# The recipe for several machines, with this machine as its only login.
parallel --sshlogin 2/: --pipe -N 2 \
    sonvark-cli --report json --jobs 1 --format ogg --split 1s --output "$work/pieces-ssh" \
    --files-from - < files.list > results-ssh.jsonl 2> progress-ssh.log || {
    cat progress-ssh.log >&2
    exit 1
}
check results-ssh.jsonl "$work/pieces-ssh"
echo "parallel-recipe: 4 files in 2 jobs, every result line parsed, twice"
