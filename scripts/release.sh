#!/usr/bin/env bash
# Builds Korvex and packs the release: the twelve binaries, the command
# runner (korvrun.exe), the guides (KORVEX.TXT, EXTENDING.TXT) and a sample
# Korvex.Ini, with Windows line ends, and the extension kit (sdk/) in one
# zip to unpack into a folder on a Windows PC.
#
#   scripts/release.sh [--no-build] [output.zip]
#
# The zip is $KORV_BUILD/korvex-1.4.zip unless named; --no-build packs what
# $KORV_BUILD already holds.
set -euo pipefail
. "$(dirname "$0")/common.sh"

build=1
if [ "${1:-}" = "--no-build" ]; then
    build=0
    shift
fi
out=$(realpath -m "${1:-$KORV_BUILD/korvex-1.4.zip}")

korv_install zip unzip
[ "$build" = 1 ] && korv_build

# The shipped binaries are the product's targets, each an .exe or a .dll.
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
binaries=()
for target in "${KORV_PRODUCT_TARGETS[@]}"; do
    binary=
    for file in "$target.exe" "$target.dll"; do
        [ -f "$KORV_BUILD/bin/$file" ] && binary=$file
    done
    if [ -z "$binary" ]; then
        echo "$KORV_BUILD/bin/$target.exe or .dll is missing: build first" >&2
        exit 1
    fi
    cp "$KORV_BUILD/bin/$binary" "$stage/"
    binaries+=("$binary")
done
sed 's/\r*$/\r/' "$KORV_ROOT/docs/KORVEX.TXT" >"$stage/KORVEX.TXT"
sed 's/\r*$/\r/' "$KORV_ROOT/docs/Korvex.Ini" >"$stage/Korvex.Ini"
sed 's/\r*$/\r/' "$KORV_ROOT/docs/EXTENDING.TXT" >"$stage/EXTENDING.TXT"
if [ ! -d "$KORV_BUILD/sdk/include" ]; then
    echo "$KORV_BUILD/sdk is missing: build first" >&2
    exit 1
fi
cp -r "$KORV_BUILD/sdk" "$stage/sdk"

mkdir -p "$(dirname "$out")"
rm -f "$out"
(cd "$stage" && zip -q -X -r "$out" "${binaries[@]}" KORVEX.TXT EXTENDING.TXT Korvex.Ini sdk)
korv_log "release: $out"
