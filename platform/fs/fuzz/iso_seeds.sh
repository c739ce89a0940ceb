#!/usr/bin/env bash
# Writes seeds for fuzz_iso_volume: the volume descriptors (sector 16 on) of
# small ISO 9660 images that xorriso makes with labels of every length.
set -euo pipefail
if [[ $# -ne 1 || "$1" == "--help" ]]; then
  echo "usage: iso_seeds.sh OUT"
  [[ "${1:-}" == "--help" ]] && exit 0 || exit 2
fi
out=$1
if ! command -v xorriso >/dev/null; then
  echo "iso_seeds.sh: xorriso is not installed (scripts/install-deps.sh installs it)" >&2
  exit 1
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/ov-iso-seeds-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/disc/DATA"
echo "article" > "$work/disc/DATA/OV.DAT"
n=0
for label in OV01K7MS A ORVALEN_2001_DISC_ONE_OF_TWO_ABC "TWO WORDS"; do
  n=$((n + 1))
  xorriso -as mkisofs -quiet -V "$label" -o "$work/$n.iso" "$work/disc" >/dev/null 2>&1
  # Sectors 16 to 19: the primary descriptor, any others and the terminator.
  dd if="$work/$n.iso" of="$out/volume-$n" bs=2048 skip=16 count=4 status=none
done
