#!/usr/bin/env bash
# Builds Quillbook on Debian 12 and either starts it or runs every test.
#   ./setup.sh run [FOLDER]   build, install into FOLDER (default ~/Quillbook), prepare it, start qbook
#   ./setup.sh test           build and run every test
set -euo pipefail
cd "$(dirname "$0")"

# What building and running needs, and what only the tests and benchmarks add.
PACKAGES=(
  cmake ninja-build g++ ccache pkg-config git
  qt6-base-dev qt6-base-dev-tools qt6-serialport-dev libgl-dev
  libsqlite3-dev sqlite3 libgmime-3.0-dev
  dbus xvfb xauth x11-utils fonts-dejavu-core
  xdg-utils
)
TEST_PACKAGES=(
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  unrtf poppler-utils
  openssl dovecot-pop3d python3-aiosmtpd fetchmail
  xinetd
)

install_packages() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing Debian packages: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

build_programs() {
  cmake -S . -B build-run -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBUILD_TESTING=OFF -DQB_BUILD_BENCHMARKS=OFF >/dev/null
  cmake --build build-run
}

build_everything() {
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBUILD_TESTING=ON -DQB_BUILD_BENCHMARKS=ON -DQB_WERROR=ON >/dev/null
  cmake --build build
}

case "${1:-}" in
  run)
    install_packages "${PACKAGES[@]}"
    build_programs
    folder="${2:-$HOME/Quillbook}"
    cmake --install build-run --prefix "$folder" >/dev/null
    "$folder/qbkinit" "$folder"
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
      echo "No display found (DISPLAY is not set): starting qbook on a virtual X display (Xvfb)."
      echo "Nothing will appear on this screen; stop it with Ctrl+C."
      exec xvfb-run -a -s "-screen 0 1280x1024x24" "$folder/qbook"
    fi
    exec "$folder/qbook"
    ;;
  test)
    install_packages "${PACKAGES[@]}" "${TEST_PACKAGES[@]}"
    build_everything
    exec dbus-run-session -- env QT_QPA_PLATFORM=offscreen \
      ctest --test-dir build --output-on-failure --no-tests=error -j2
    ;;
  *)
    echo "usage: $0 run [FOLDER] | test" >&2
    exit 2
    ;;
esac
