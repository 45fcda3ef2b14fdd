#!/usr/bin/env bash
# Writes the fuzzers' seed corpus into tests/fuzz/corpus: a few small resource blocks, and
# a minimal ELF object carrying one of them as its .rsrc section. Needs the fuzz build
# (scripts/fuzz.sh makes it) for the block writer.
set -euo pipefail
cd "$(dirname "$0")/../.."

build=${LUMORA_FUZZ_BUILD:-build/fuzz}
writer=$build/tests/fuzz/fuzz_corpus_writer
corpus=tests/fuzz/corpus
[ -x "$writer" ] || cmake --build "$build" --target fuzz_corpus_writer
mkdir -p "$corpus"
"$writer" "$corpus"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
as -o "$scratch/empty.o" /dev/null
objcopy --add-section .rsrc="$corpus/dictionary.rsrc" --set-section-flags .rsrc=noload,readonly \
    "$scratch/empty.o" "$corpus/object-with-rsrc.elf"
objcopy --remove-section .rsrc "$corpus/object-with-rsrc.elf" "$corpus/object-without-rsrc.elf"
ls -l "$corpus"
