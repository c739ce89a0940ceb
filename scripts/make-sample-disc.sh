#!/usr/bin/env bash
# make-sample-disc.sh BUILD_DIR
# Builds the sample disc 1 under BUILD_DIR/sample-disc and points drive D: of
# the program's drive table at it. The content tools of other modules join in
# when they have been built: each is called as `TOOL --disc DISC_FOLDER`.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
build=${1:?usage: make-sample-disc.sh BUILD_DIR}
disc="$build/sample-disc"
ovdisc="$build/authoring/ovdisc/ovdisc"
if [[ ! -x "$ovdisc" ]]; then
  echo "make-sample-disc: $ovdisc is not built" >&2
  exit 1
fi
mkdir -p "$disc"
"$ovdisc" "$disc" --libraries "$build/resources/art" --texts resources/text --label OV01K7MS --drive D

# Content: the article store and ROM link table, the keyword index files, the
# main database. Each tool writes its files into the disc folder.
for tool in authoring/articles/ovarticles authoring/keyword/ovkeyword authoring/data/ovdatabase; do
  if [[ -x "$build/$tool" ]]; then
    echo "make-sample-disc: $(basename "$tool")"
    "$build/$tool" --disc "$disc"
  fi
done
echo "make-sample-disc: disc 1 is $disc"
