#!/usr/bin/env bash
# Copies the assembled kit (build/sdk) into a fresh folder outside the tree,
# builds the sample there exactly as the kit's CMakeLists.txt tells a
# library author to, and runs its command through the runner.
set -euo pipefail
build=$1
work=$(mktemp -d /tmp/korvex-sdk.XXXXXX)
trap 'rm -rf "$work"' EXIT
cp -r "$build/sdk" "$work/sdk"
cd "$work/sdk"
cmake -S . -B build -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake >/dev/null
cmake --build build >/dev/null
test -f build/hello.dll
# Exported by its plain name, at the ordinal its .def fixes (base 1, entry 0).
exports=$(i686-w64-mingw32-objdump -p build/hello.dll)
if ! grep -q 'Ordinal Base 1' <<<"$exports" || ! grep -Eq '^[[:space:]]+\[ *0\] Hello$' <<<"$exports"; then
    echo "hello.dll does not export Hello at ordinal 1:" >&2
    echo "$exports" | sed -n '/Export Address Table --/,/^$/p;/Ordinal\/Name Pointer/,/^$/p' >&2
    exit 1
fi
# The runner finds the utility library beside itself; the sample is named by its path.
out=$(wine "$build/bin/korvrun.exe" "$(winepath -w build/hello.dll)" "hello -c2 Ada" | tr -d '\r')
expected=$'1: Hello, Ada!\n2: Hello, Ada!'
if [ "$out" != "$expected" ]; then
    printf 'expected:\n%s\ngot:\n%s\n' "$expected" "$out" >&2
    exit 1
fi
