# Shared by start.sh and test.sh: packages, the cross build, Wine and X.
# Everything is idempotent and quick when it is already in place.

KORV_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
KORV_BUILD=${KORV_BUILD:-$KORV_ROOT/build}
export WINEARCH=win32
export WINEDEBUG=${WINEDEBUG:--all}

korv_log() { printf '== %s\n' "$*" >&2; }

# Installs what is missing.  The lists are the Debian 12 package names.
korv_install() {
    local need=()
    local -A check=(
        [i686-w64-mingw32-g++-posix]="g++-mingw-w64-i686 mingw-w64-i686-dev binutils-mingw-w64-i686"
        [cmake]=cmake [wine]="wine wine32 wine64" [Xvfb]="xvfb xauth" [xdpyinfo]=x11-utils
        [xdotool]=xdotool [convert]=imagemagick
    )
    for cmd in "${!check[@]}"; do
        command -v "$cmd" >/dev/null 2>&1 || need+=(${check[$cmd]})
    done
    [ -f /usr/src/googletest/CMakeLists.txt ] || need+=(googletest)
    dpkg -s wine32:i386 >/dev/null 2>&1 || need+=(wine32)
    need+=("$@")
    local missing=()
    for p in "${need[@]}"; do
        dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" != 0 ]; then
        echo "missing packages: ${missing[*]}; run as root to install them" >&2
        return 1
    fi
    korv_log "installing ${missing[*]}"
    # Several runs on one machine may install at once: one at a time.
    (
        flock 9
        dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386
        apt-get update -qq
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
            -o DPkg::Lock::Timeout=600 "${missing[@]}" >/dev/null
    ) 9>/var/lock/korvex-install.lock
}

# Peers that tests talk to (servers on loopback) each have a file in
# scripts/peers/ that adds its packages to KORV_PEER_PACKAGES and its start
# function to KORV_PEER_STARTS.  A start function runs with WINEPREFIX and
# DISPLAY set and the run directory as $1; it starts its server in the
# background, exports what tests need to find it, and returns at once.
KORV_PEER_PACKAGES=()
KORV_PEER_STARTS=()
for peer in "$KORV_ROOT"/scripts/peers/*.sh; do
    [ -f "$peer" ] && . "$peer"
done

# Builds the targets given, or everything.
korv_build() {
    cmake -S "$KORV_ROOT" -B "$KORV_BUILD" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$KORV_ROOT/cmake/mingw-i686.cmake" >/dev/null
    cmake --build "$KORV_BUILD" -j"$(nproc)" ${1:+--target "$@"}
}

# Starts Xvfb on a free display and exports DISPLAY; KORV_XVFB_PID is set.
# Xvfb picks the display itself (-displayfd), so runs that start at the same
# moment never meet on one number.
korv_start_xvfb() {
    local fifo n=
    fifo=$(mktemp -u /tmp/korvex-xvfb.XXXXXX)
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
    KORV_XVFB_PID=$!
    read -r -t 20 n <"$fifo" || true
    rm -f "$fifo"
    if [ -z "$n" ]; then
        echo "Xvfb did not start" >&2
        return 1
    fi
    export DISPLAY=:$n
}

# Creates a 32-bit prefix set up for unattended runs: no window manager
# waits, no crash dialog.
korv_make_prefix() {
    local prefix=$1
    WINEPREFIX=$prefix wineboot -i >/dev/null 2>&1
    WINEPREFIX=$prefix wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
    WINEPREFIX=$prefix wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
    WINEPREFIX=$prefix wineserver -w
}

# Copies a prefix.  The system's own libraries (half a gigabyte, which Wine
# only ever reads) are hard links to the source's, so that the copies a run
# makes do not fill a small disk.
korv_copy_prefix() {
    local from=$1 to=$2
    mkdir -p "$to"
    tar -C "$from" --exclude=./drive_c/windows/system32 -cf - . | tar -C "$to" -xf -
    cp -al "$from/drive_c/windows/system32" "$to/drive_c/windows/system32"
}

# The font packages that much desktop software brings along: Ghostscript's
# URW base fonts (with ImageMagick), DejaVu's extra faces and Liberation.
# Which of them a machine has changes the faces Wine picks for "Courier" or
# "MS Sans Serif", and so what is printed and how wide a text is.  The
# DejaVu core faces are on every machine (fontconfig itself needs them).
KORV_COMMON_FONTS=(fonts-urw-base35 fonts-dejavu-extra fonts-liberation fonts-liberation2)

# KORV_FONTS chooses the fonts a run sees, without installing or removing a
# package: unset, the machine's own; "plain", none of the common font
# packages (their folders hidden behind empty mounts), as on a machine with
# nothing but what the test command installs; "common", all of them (those
# the machine lacks unpacked from their .deb into the build folder and laid
# over /usr/share/fonts, where fontconfig and so Wine find them).  The
# calling script is started again in a mount namespace of its own for this,
# so the machine and other runs on it keep their fonts.  Arguments: the
# script and its arguments.
korv_choose_fonts() {
    case "${KORV_FONTS:-}" in
        "") return 0 ;;
        plain | common) ;;
        *) echo "KORV_FONTS is plain, common or unset" >&2; exit 2 ;;
    esac
    if [ -z "${KORV_FONTS_NAMESPACE:-}" ]; then
        [ "$(id -u)" = 0 ] || { echo "KORV_FONTS needs root for its mount namespace" >&2; exit 1; }
        KORV_FONTS_NAMESPACE=1 exec unshare -m --propagation private "$BASH" "$@"
    fi
    local pkg dir lower= fonts='\.(ttf|otf|t1|pfb|pfa|afm)$'
    for pkg in "${KORV_COMMON_FONTS[@]}"; do
        if dpkg -s "$pkg" >/dev/null 2>&1; then
            [ "$KORV_FONTS" = plain ] || continue
            # A folder of the package's own is hidden whole; in a folder
            # that it shares (DejaVu's extra and core faces) only its files.
            dpkg -L "$pkg" | grep -E "$fonts" | xargs -r -n1 dirname | sort -u |
                while read -r dir; do
                    if [ -z "$(comm -23 <(ls "$dir" | grep -E "$fonts" | sort) <(dpkg -L "$pkg" | sed -n "s|^$dir/||p" | sort))" ]; then
                        mount -t tmpfs -o size=64k,mode=0755 korvex-nofonts "$dir"
                    else
                        dpkg -L "$pkg" | grep "^$dir/[^/]*$" | grep -E "$fonts" | xargs -r -n1 mount --bind /dev/null
                    fi
                done
        elif [ "$KORV_FONTS" = common ]; then
            dir=$KORV_BUILD/fonts/$pkg
            if [ ! -d "$dir/usr/share/fonts" ]; then
                korv_log "unpacking $pkg into $dir"
                rm -rf "$dir" && mkdir -p "$dir/deb"
                (cd "$dir/deb" && apt-get download -qq "$pkg" >/dev/null) &&
                    dpkg -x "$dir"/deb/*.deb "$dir" ||
                    { echo "cannot unpack $pkg" >&2; exit 1; }
            fi
            lower+=$dir/usr/share/fonts:
        fi
    done
    if [ -n "$lower" ]; then
        mount -t overlay korvex-fonts -o "lowerdir=${lower}/usr/share/fonts" /usr/share/fonts
    fi
    # Font caches of this run's own: the machine's would still list what is
    # hidden, and the user's home stays untouched.
    mount -t tmpfs -o size=16m,mode=0755 korvex-fontcache /var/cache/fontconfig
    export XDG_CACHE_HOME=$KORV_BUILD/fonts-cache-$KORV_FONTS
    korv_log "fonts: $KORV_FONTS (${KORV_COMMON_FONTS[*]})"
}

# The targets of what Korvex ships: the twelve binaries and korvrun.exe.
KORV_PRODUCT_TARGETS=(korvex korvhook korvutil korvapi korvcalc korvproc korvodbc korvlpr
                      korvgrep korvinet korvrec korvnet korvrun)
