# Shared by the scripts: installs missing Debian packages and configures a build.

# The Debian packages every build needs, and the extra ones the tests need.
BUILD_PACKAGES=(cmake ninja-build g++ qt6-base-dev libgl-dev libqt6svg6 fonts-wqy-microhei)
TEST_PACKAGES=(googletest libgtest-dev libbenchmark-dev xvfb xauth x11-utils xdotool imagemagick git
    clang-format clang-tidy cppcheck desktop-file-utils appstream)
BENCH_PACKAGES=(libbenchmark-dev python3)
FULL_TEST_PACKAGES=(clang libclang-rt-14-dev libfuzzer-14-dev valgrind
    g++-mingw-w64-x86-64 g++-mingw-w64-i686 wine wine64)
# What building Qt for Windows from Debian's source needs beyond the build packages.
WINDOWS_QT_PACKAGES=(g++-mingw-w64-x86-64 dpkg-dev debian-archive-keyring xz-utils)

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

    local apt=(apt-get)
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null; then
            echo "Missing Debian packages: ${missing[*]}" >&2
            echo "Install them as root: apt-get install ${missing[*]}" >&2
            exit 1
        fi
        apt=(sudo apt-get)
    fi
    echo "Installing ${missing[*]}"
    "${apt[@]}" update -qq
    DEBIAN_FRONTEND=noninteractive "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"
}

# The program alone, as scripts/run and scripts/screenshot build it into build/run.
RUN_BUILD_OPTIONS=(-DBUILD_TESTING=OFF)

# configure_and_build BUILD_DIR [CMAKE_OPTION...]
configure_and_build() {
    local dir=$1
    shift
    cmake -S "$ROOT" -B "$dir" -G Ninja "$@" >/dev/null
    cmake --build "$dir" --parallel "$(nproc)"
}
