#!/usr/bin/env bash
# Set-up and entry point: installs what the project needs from Debian's packages, builds and runs.
#   ./spotfight.sh play [play options]   build and play the game
#   ./spotfight.sh test [--asan]         build and run every test (--asan: sanitizer build)
#   ./spotfight.sh bench                 build and run the benchmarks
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(
  cmake ninja-build g++ pkg-config clang-format
  libgtest-dev libgmock-dev libbenchmark-dev
  libglm-dev libfmt-dev nlohmann-json3-dev libsqlite3-dev libcli11-dev libstb-dev
  libsdl2-dev libepoxy-dev libegl-dev libgles-dev libgl1-mesa-dri fonts-dejavu-core
  libboost-dev libsigc++-3.0-dev
)

missing_packages() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  echo "${missing[@]:-}"
}

install_packages() {
  local missing
  missing=$(missing_packages "$@")
  [ -z "$missing" ] && return 0
  echo "Installing Debian packages: $missing" >&2
  local run=()
  if [ "$(id -u)" -eq 0 ]; then
    run=()
  elif command -v sudo >/dev/null 2>&1; then
    run=(sudo)
  else
    echo "error: these Debian packages are missing and neither root nor sudo is available:" >&2
    echo "  $missing" >&2
    echo "Install them with: apt-get install $missing" >&2
    exit 1
  fi
  # shellcheck disable=SC2086
  "${run[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  # shellcheck disable=SC2086
  "${run[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
}

build() {
  local preset=$1
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
}

jobs() { nproc 2>/dev/null || echo 2; }

cmd=${1:-help}
shift || true
case "$cmd" in
  play)
    install_packages "${PACKAGES[@]}"
    build default
    exec ./build/default/app/spotfight play "$@"
    ;;
  test)
    install_packages "${PACKAGES[@]}"
    preset=default
    if [ "${1:-}" = "--asan" ]; then preset=asan; shift; fi
    build "$preset"
    ctest --preset "$preset" -j "$(jobs)" "$@"
    ;;
  bench)
    install_packages "${PACKAGES[@]}"
    build default
    for b in build/default/bench/bench_*; do
      [ -x "$b" ] && "$b" "$@"
    done
    ;;
  *)
    sed -n '2,5p' "$0" | sed 's/^# \{0,1\}//'
    [ "$cmd" = help ] || exit 2
    ;;
esac
