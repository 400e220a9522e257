# Shared by the scripts: installs missing Debian packages and configures a build.

# The Debian packages every build needs, and the extra ones the tests need.
BUILD_PACKAGES=(cmake ninja-build g++ ccache qt6-base-dev qt6-translations-l10n libgl-dev fonts-wqy-microhei)
TEST_PACKAGES=(googletest libgtest-dev libbenchmark-dev xvfb xauth x11-utils xdotool imagemagick git
    clang-format clang-tidy cppcheck desktop-file-utils appstream poppler-utils python3 faketime
    libcap2 libedit2 libgnutls30 libnettle8 libseccomp2)
BENCH_PACKAGES=(libbenchmark-dev python3)
FULL_TEST_PACKAGES=(clang libclang-rt-14-dev libfuzzer-14-dev valgrind
    g++-mingw-w64-x86-64 g++-mingw-w64-i686 wine wine64)
# What building Qt for Windows from Debian's source needs beyond the build packages.
WINDOWS_QT_PACKAGES=(g++-mingw-w64-x86-64 dpkg-dev debian-archive-keyring xz-utils)
# What packing (the zip and the setup) and running the Windows build needs.
WINDOWS_PACKAGES=(zip unzip nsis wine wine64 xvfb xauth x11-utils xdotool imagemagick fonts-dejavu-core python3)
# What making and checking the Debian package needs.
DEBIAN_PACKAGES=(dpkg-dev fakeroot lintian)

# The version the CMake project gives.
project_version() { sed -n 's/^project(kestrova VERSION \([0-9.]*\) .*/\1/p' "$ROOT/CMakeLists.txt"; }

# Installs whichever of the named packages are missing: as root with apt-get,
# otherwise through sudo; names them and stops when neither is possible.
ensure_packages() {
    local missing=()
    local package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
            missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    root_apt "install ${missing[*]}"
    echo "Installing ${missing[*]}"
    apt_when_free "${APT[@]}" update -qq
    DEBIAN_FRONTEND=noninteractive apt_when_free "${APT[@]}" install -y -qq --no-install-recommends "${missing[@]}"
}

# root_apt WHAT: sets APT to apt-get as root, or through sudo; says WHAT needs root and
# stops when neither is possible.
root_apt() {
    APT=(apt-get)
    [ "$(id -u)" -eq 0 ] && return 0
    if ! command -v sudo >/dev/null; then
        echo "As root: apt-get $1" >&2
        exit 1
    fi
    APT=(sudo apt-get)
}

# The tests' own time server: chronyd from Debian's package, unpacked into the cache and not
# installed, since the package would become this machine's time daemon (its libraries are
# among the test packages). Exports KESTROVA_CHRONYD, the program's path.
unpack_chronyd() {
    local version dir work
    version=$(apt-cache policy chrony | awk '/Candidate:/ {print $2}')
    if [ -z "$version" ] || [ "$version" = "(none)" ]; then
        root_apt update
        apt_when_free "${APT[@]}" update -qq
        version=$(apt-cache policy chrony | awk '/Candidate:/ {print $2}')
    fi
    dir=${KESTROVA_CACHE:-$HOME/.cache/kestrova}/chrony-$version
    if [ ! -x "$dir/usr/sbin/chronyd" ]; then
        work=$(mktemp -d)
        chmod a+rwx "$work" # apt's download user writes there
        (cd "$work" && apt_when_free apt-get download -qq chrony && dpkg-deb -x chrony_*.deb "$work/unpacked")
        rm -rf "$dir"
        mkdir -p "$(dirname "$dir")"
        mv "$work/unpacked" "$dir"
        rm -rf "$work"
    fi
    export KESTROVA_CHRONYD=$dir/usr/sbin/chronyd
}

# Runs an apt-get command; while another install (another script, the system's own
# updates) holds the package manager's locks, waits and tries again, up to ten minutes,
# rather than failing at once.
apt_when_free() {
    local errors tries=120
    errors=$(mktemp)
    until "$@" 2>"$errors"; do
        if ! grep -qE "Could not get lock|Unable to (acquire|lock)" "$errors" || ((--tries == 0)); then
            cat "$errors" >&2
            rm -f "$errors"
            return 1
        fi
        [ "$tries" -lt 119 ] || echo "Waiting for another install to finish" >&2
        sleep 5
    done
    cat "$errors" >&2
    rm -f "$errors"
}

# The program alone, as scripts/run and scripts/screenshot build it into build/run.
RUN_BUILD_OPTIONS=(-DBUILD_TESTING=OFF)

# windows_qt_options QT_PREFIX: sets WINDOWS_QT_OPTIONS to the CMake options that build
# for 64-bit Windows against the Qt for Windows in that folder (from
# scripts/build-qt-windows), with the host's Qt tools.
windows_qt_options() {
    local qt=$1
    WINDOWS_QT_OPTIONS=(
        "-DCMAKE_TOOLCHAIN_FILE=$qt/lib/cmake/Qt6/qt.toolchain.cmake"
        "-DQT_CHAINLOAD_TOOLCHAIN_FILE=$ROOT/cmake/toolchains/mingw-w64-x86_64.cmake"
        "-DQT_HOST_PATH=/usr" "-DQT_HOST_PATH_CMAKE_DIR=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake"
    )
}

# Where Wine finds the DLLs of a Windows build: Qt's and the MinGW runtime's.
windows_dll_path() {
    local qt=$1
    echo "$qt/bin;$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)");/usr/x86_64-w64-mingw32/lib"
}

# pack BUILD_DIR OUT_DIR: packs the build with CPack into OUT_DIR, emptied first; CPack's
# own output is printed only when it fails.
pack() {
    local build=$1 out=$2
    rm -rf "$out"
    (cd "$build" && cpack -B "$out" >"$build/cpack.log") || { cat "$build/cpack.log" >&2; exit 1; }
    rm -rf "$out/_CPack_Packages"
}

# Every build compiles through ccache, its cache kept with the other build products: a file
# compiled before with the same compiler, options and headers is not compiled again, in
# any build folder and after a fresh clone.
export CCACHE_DIR=${CCACHE_DIR:-${KESTROVA_CACHE:-$HOME/.cache/kestrova}/ccache}
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-5G}
# The whole path to the project and the build folder is left out of ccache's key, so that
# another clone of it hits the same cache.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$ROOT}
export CCACHE_NOHASHDIR=1

# configure_and_build BUILD_DIR [CMAKE_OPTION...]
# A folder last configured with other options is configured afresh: CMake would keep what
# it found for the old ones (the Qt of a replaced Qt for Windows stays found).
configure_and_build() {
    local dir=$1 options fresh=()
    shift
    set -- -DCMAKE_CXX_COMPILER_LAUNCHER=ccache "$@"
    options=$(printf '%s\n' "$@")
    [ "$(cat "$dir/configure-options" 2>/dev/null)" = "$options" ] || fresh=(--fresh)
    cmake -S "$ROOT" -B "$dir" -G Ninja "${fresh[@]}" "$@" >/dev/null
    printf '%s\n' "$options" >"$dir/configure-options"
    cmake --build "$dir" --parallel "$(nproc)"
}
