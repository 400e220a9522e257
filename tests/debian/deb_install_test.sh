#!/usr/bin/env bash
# The Debian package as a user of a fresh Debian 12 installs it: into a throw-away root made
# by debootstrap (minbase, nothing of the program's installed), `apt-get install ./kestrova_….deb`
# pulls what it depends on; the installed program then starts on a private Xvfb display and
# shows its window, with a Chinese font there for its texts. Needs root (chroot, mounts)
# and Debian's archive; the downloaded packages are kept in ~/.cache/kestrova/debian-apt/.
#
#   deb_install_test.sh DEB [SCREENSHOT]
set -euo pipefail
DEB=$(realpath "$1")
SCREENSHOT=${2:-}
HERE=$(cd "$(dirname "$0")" && pwd)
CACHE=${KESTROVA_CACHE:-$HOME/.cache/kestrova}/debian-apt
MIRROR=${DEBIAN_MIRROR:-http://deb.debian.org/debian}
WORK=$(mktemp -d)
ROOTFS=$WORK/root
MOUNTS=()
PIDS=()
cleanup() {
    for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
    for ((i = ${#MOUNTS[@]} - 1; i >= 0; i--)); do umount -l "${MOUNTS[i]}" 2>/dev/null || true; done
    rm -rf --one-file-system "$WORK"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
bind() { mkdir -p "$ROOTFS$2"; mount --bind "$1" "$ROOTFS$2"; MOUNTS+=("$ROOTFS$2"); }
inside() { chroot "$ROOTFS" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LC_ALL=C.UTF-8 "$@"; }

mkdir -p "$CACHE"
debootstrap --variant=minbase --cache-dir="$CACHE" bookworm "$ROOTFS" "$MIRROR" >"$WORK/debootstrap.log" 2>&1 ||
    { tail -20 "$WORK/debootstrap.log" >&2; fail "debootstrap did not make a root"; }
cp /etc/resolv.conf "$ROOTFS/etc/resolv.conf"
mount -t proc proc "$ROOTFS/proc"
MOUNTS+=("$ROOTFS/proc")
bind "$CACHE" /var/cache/apt/archives
cp "$DEB" "$ROOTFS/tmp/"
inside apt-get update -q >"$WORK/apt.log" 2>&1 || { tail -20 "$WORK/apt.log" >&2; fail "apt-get update failed"; }
inside env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "/tmp/$(basename "$DEB")" >>"$WORK/apt.log" 2>&1 ||
    { tail -30 "$WORK/apt.log" >&2; fail "apt-get install of the package failed"; }
inside test -x /usr/bin/kestrova || fail "no /usr/bin/kestrova after the install"
# 当天's time check, loaded when that window opens, finds every library it needs.
libraries=$(inside ldd /usr/lib/kestrova/modules/kestrova-time-check.so) || fail "the time check's module is not loadable"
! grep -q "not found" <<<"$libraries" || fail "the time check's module lacks: $(grep "not found" <<<"$libraries")"
inside sh -c 'dpkg-query -W -f="\${Status}\n" fonts-noto-cjk fonts-wqy-microhei 2>/dev/null | grep -q "install ok installed"' ||
    fail "no Chinese font came with the package"

# The display lives outside, its socket is shared with the root.
source "$HERE/../x11/private_display.sh"
start_private_display "$WORK" || fail "no display"
PIDS+=("$XVFB_PID")
bind /tmp/.X11-unix /tmp/.X11-unix
inside mkdir -p -m 700 /tmp/run
chroot "$ROOTFS" /usr/bin/env -i PATH=/usr/bin:/bin LC_ALL=C.UTF-8 HOME=/root DISPLAY="$DISPLAY" \
    XDG_RUNTIME_DIR=/tmp/run /usr/bin/kestrova >"$WORK/program.log" 2>&1 &
PIDS+=($!)
source "$HERE/../x11/window_search.sh"
WINDOW=$(wait_for_window "Kestrova2019-2020" 30) || { cat "$WORK/program.log" >&2; fail "the installed program showed no window"; }
sleep 1
[ -z "$SCREENSHOT" ] || import -display "$DISPLAY" -window "$WINDOW" "$SCREENSHOT"
echo "installed with apt-get into a fresh Debian 12, the program starts and shows its window"
