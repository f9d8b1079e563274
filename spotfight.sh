#!/usr/bin/env bash
# Set-up and entry point: installs what the project needs from Debian's packages, builds and runs.
#   ./spotfight.sh play [play options]   build the game (not the tests) and play it
#   ./spotfight.sh test [--asan]         build and run every test (--asan: sanitizer build)
#   ./spotfight.sh bench                 build and run the benchmarks
#   ./spotfight.sh web [PORT] [--lan]    build the web version and serve it on 127.0.0.1 (default 8080;
#                                        --lan: also to phones on the local network)
#   ./spotfight.sh web-build             build the site (build/web/site) and the single-file playable
#                                        (build/web/playable/spotfight-playable.html) without serving
#   ./spotfight.sh web-test              build the web version and play it by touch in headless Chromium
#   ./spotfight.sh package               build the Debian package build/package/spotfight_VERSION_ARCH.deb
#   ./spotfight.sh package-test          build the package twice and check it: byte for byte the same,
#                                        lintian, AppStream, and installed into a minimal Debian 12
#                                        root, played in a window under Xvfb by clicks
#   ./spotfight.sh fuzz [SECONDS]        build the fuzzers (clang) and run each for SECONDS (default 8)
#   ./spotfight.sh format-check          check that every C++ file is formatted by .clang-format
#   ./spotfight.sh help                  this list (also --help, -h)
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(
  cmake ninja-build g++ pkg-config clang-format
  libgtest-dev libgmock-dev libbenchmark-dev
  libglm-dev libsqlite3-dev libcli11-dev libstb-dev
  libsdl2-dev libx11-dev libepoxy-dev libegl-dev libgles-dev libgl1-mesa-dri fonts-dejavu-core xvfb xdotool openbox x11-utils
  libboost-dev libsigc++-3.0-dev libtweeny-dev
)

# The web build: Debian's emscripten (offline, system libraries prebuilt); the browser test adds
# Debian's chromium. Node.js and npm come from the machine (the test needs Node 20 or later).
# The site is cut and packed with Debian's font tools, binaryen, terser, brotli and zopfli; its icons
# are drawn by the native build, so the web build needs the native packages too.
WEB_PACKAGES=("${PACKAGES[@]}" emscripten binaryen node-terser python3 fonttools python3-fonttools python3-brotli zopfli)
WEB_TEST_PACKAGES=("${WEB_PACKAGES[@]}" chromium)
# The fuzzers: clang with its libFuzzer runtime.
FUZZ_PACKAGES=("${PACKAGES[@]}" clang-14 libclang-rt-14-dev)

# The Debian package: CPack computes its dependencies with dpkg-shlibdeps (dpkg-dev, file); the check
# adds lintian, desktop-file-validate and appstreamcli, and for the install test a minimal Debian root
# (debootstrap) and a display with a window manager (Xvfb, openbox, xdotool, xwininfo and xprop).
PACKAGE_PACKAGES=("${PACKAGES[@]}" dpkg-dev file git)
PACKAGE_TEST_PACKAGES=("${PACKAGE_PACKAGES[@]}" lintian desktop-file-utils appstream debootstrap openbox x11-utils)

# Runs a step with its output kept in a log file, showing one line: "WHAT… done", or on failure
# "WHAT… failed", the end of the log and the log's name.  step LOG WHAT COMMAND...
step() {
  local log=$1 what=$2
  shift 2
  mkdir -p "$(dirname "$log")"
  printf '%s… ' "$what" >&2
  if "$@" >"$log" 2>&1; then
    echo "done" >&2
  else
    echo "failed" >&2
    tail -n 20 "$log" >&2
    echo "The full log is in $log" >&2
    exit 1
  fi
}

missing_packages() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  echo "${missing[@]:-}"
}

# Installs the named Debian packages that are missing, and nothing else: no upgrade of packages already
# installed (apt-get install --no-upgrade), no recommended extras. apt's whole output goes to
# build/setup/apt.log, named on failure.
install_packages() {
  local missing
  missing=$(missing_packages "$@")
  [ -z "$missing" ] && return 0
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
  local count noun=packages
  count=$(wc -w <<<"$missing")
  [ "$count" -eq 1 ] && noun=package
  # shellcheck disable=SC2086
  step build/setup/apt.log "Installing $count Debian $noun ($missing)" \
    "${run[@]}" env DEBIAN_FRONTEND=noninteractive sh -c 'apt-get update -qq &&
      apt-get install -y -q --no-install-recommends --no-upgrade -o Dpkg::Use-Pty=0 "$@"' apt $missing
}

# Configures (when needed) and builds a preset (TARGETS: only those), one line; the compiler's output
# is in build/PRESET.log, shown on failure.  build PRESET [TARGET...]
build() {
  local preset=$1
  shift
  local targets=()
  [ $# -gt 0 ] && targets=(--target "$@")
  step "build/$preset.log" "Building ($preset)" \
    sh -c 'p=$1; shift; cmake --preset "$p" && cmake --build --preset "$p" "$@"' build "$preset" "${targets[@]}"
}

# The game alone (the executable and its icons), with ninja's count of steps done on the one line
# while it runs on a terminal: the first build of a fresh clone takes minutes.
build_game() {
  local log=build/default.log
  mkdir -p build
  printf 'Building the game (default)… ' >&2
  if ! cmake --preset default >"$log" 2>&1; then
    echo "failed" >&2; tail -n 20 "$log" >&2; echo "The full log is in $log" >&2; exit 1
  fi
  local line status=0
  set +e
  cmake --build --preset default --target spotfight spotfight_icons 2>&1 | tee -a "$log" | {
    while IFS= read -r line; do
      if [ -t 2 ] && [[ $line =~ ^\[([0-9]+)/([0-9]+)\] ]]; then
        printf '\rBuilding the game (default)… %s/%s ' "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}" >&2
      fi
    done
  }
  status=${PIPESTATUS[0]}
  set -e
  if [ -t 2 ]; then printf '\r\033[KBuilding the game (default)… ' >&2; fi
  if [ "$status" -ne 0 ]; then
    echo "failed" >&2; tail -n 20 "$log" >&2; echo "The full log is in $log" >&2; exit 1
  fi
  echo "done" >&2
}

jobs() { nproc 2>/dev/null || echo 2; }

# Configures (once) and builds the web version into build/web: the site in build/web/site, the
# playable in build/web/playable. The native build draws the icons. One line a step; the output of
# each is in its log (build/web-configure.log, build/web.log), shown on failure.
build_web() {
  build default
  # emcc's optimiser needs Debian's Node.js modules, which Node does not search by itself.
  export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
  # (Also a build folder from before the icons were drawn, which does not know the native tool.)
  if [ ! -f build/web/build.ninja ] || ! grep -q '^SPOTFIGHT_ICON_TOOL:FILEPATH=/' build/web/CMakeCache.txt; then
    step build/web-configure.log "Configuring the web build" \
      emcmake cmake -S . -B build/web -G Ninja -DCMAKE_BUILD_TYPE=Release -DSPOTFIGHT_WERROR=ON \
      -DSPOTFIGHT_ICON_TOOL="$PWD/build/default/desktop/spotfight"
  fi
  step build/web.log "Building the web version" cmake --build build/web
  echo "The site: build/web/site; the playable: build/web/playable/spotfight-playable.html" >&2
}

# The browser test's Node.js side: Node 20 or later, and playwright-core as locked in web/test.
setup_web_test() {
  if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
    echo "error: the browser test needs Node.js 20 or later with npm on PATH" >&2
    exit 1
  fi
  local major
  major=$(node -p 'process.versions.node.split(".")[0]')
  if [ "$major" -lt 20 ]; then
    echo "error: the browser test needs Node.js 20 or later; this is $(node --version)" >&2
    exit 1
  fi
  step build/web-test-setup.log "Installing the browser test's packages" \
    sh -c 'cd web/test && npm ci --no-audit --no-fund --loglevel=error'
}

# The time the package's files carry: SOURCE_DATE_EPOCH when set, else the last commit's, so that two
# builds of one commit make the same package byte for byte.
source_date_epoch() {
  if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null || date +%s)
  fi
  export SOURCE_DATE_EPOCH
}

# The release build and its Debian package: build/package/spotfight_VERSION_ARCH.deb.
build_package() {
  source_date_epoch
  build package
  step build/package.log "Making the Debian package" cpack --preset package
  echo "The package: $(ls build/package/spotfight_*.deb)" >&2
}

# The same source built again in another folder must make the same package: the tree as it is now
# (tracked and new files) copied to build/package-test/again/src.
check_reproducible() {
  local again=build/package-test/again deb
  deb=$(ls build/package/spotfight_*.deb)
  rm -rf "$again"
  mkdir -p "$again/src"
  local f
  git ls-files -z --cached --others --exclude-standard | while IFS= read -r -d '' f; do
    if [ -e "$f" ]; then cp -a --parents -t "$again/src" "$f"; fi
  done
  step "$again/build.log" "Building the package again in another folder" \
    sh -c 'cd "$1" && cmake --preset package && cmake --build --preset package && cpack --preset package' \
    again "$again/src"
  if cmp -s "$deb" "$again/src/build/package/$(basename "$deb")"; then
    echo "The two packages are the same, byte for byte." >&2
  else
    echo "error: the package built in $again/src differs from $deb:" >&2
    (cd "$again" && mkdir -p a b && dpkg-deb -R "../../../$deb" a && dpkg-deb -R "src/build/package/$(basename "$deb")" b &&
      diff -r a b | head -n 20) >&2 || true
    exit 1
  fi
}

# What a player's machine gets: the package unpacked into an empty folder finds its own content and
# validates it, carries no path of the build machine; its desktop entry, AppStream entry and the package
# itself pass desktop-file-validate, appstreamcli and lintian; then it is installed into a minimal
# Debian root and played in a window (packaging/install-test.sh).
test_package() {
  local deb root
  deb=$(ls build/package/spotfight_*.deb)
  root=$(mktemp -d)
  trap 'rm -rf "$root"' RETURN
  dpkg-deb -x "$deb" "$root"
  step build/package-test/validate.log "Validating the unpacked package's own content" \
    sh -c 'cd / && "$1/usr/bin/spotfight" levels validate' check "$root"
  step build/package-test/paths.log "Checking that no build path is in the package" \
    sh -c '! grep -r -l -F -e "$2" "$1"' check "$root" "$PWD"
  step build/package-test/desktop-entry.log "Checking the desktop entry" \
    desktop-file-validate "$root/usr/share/applications/spotfight.desktop"
  step build/package-test/appstream.log "Checking the AppStream entry" \
    appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml
  step build/package-test/screenshot.log "Taking the software centres' screenshot" \
    cmake --build --preset package --target spotfight_screenshot
  step build/package-test/lintian.log "Checking the package with lintian (no errors)" \
    lintian --fail-on error --tag-display-limit 0 "$deb"
  grep -E '^[WE]: ' build/package-test/lintian.log | sed 's/^/  /' >&2 || true
  check_reproducible
  echo "Installing the package into a minimal Debian root and playing it in a window…" >&2
  local run=()
  if [ "$(id -u)" -ne 0 ] && sudo -n true 2>/dev/null; then run=(sudo -n); fi
  "${run[@]}" packaging/install-test.sh "$deb" build/package/desktop/spotfight build/package-test/install >&2
}

# Builds the libFuzzer harnesses and runs each for a bounded time from the bundled content; fails on
# any crash, leak, hang or sanitizer report (libFuzzer exits non-zero and leaves the input in
# build/fuzz/artifacts).
run_fuzzers() {
  local seconds=${1:-8}
  build fuzz
  local work=build/fuzz/run
  rm -rf "$work"
  mkdir -p "$work/seeds/pack" build/fuzz/artifacts
  cp content/content.json "$work/seeds/pack/"
  declare -A seeds=(
    [level]="content/levels"
    [template]="content/templates content/ui content/biomes content/tutorials"
    [pack]="$work/seeds/pack"
    [script]="tests/e2e/fixtures"
    [save]="fuzz/seeds/save"
    [font]="fuzz/seeds/font"
    [play]="content/levels"
  )
  local harness
  # The harnesses' scratch files go to memory when it can hold them: the save harness syncs every
  # write, which costs a disk far more than the fuzzing itself.
  local scratch=/tmp
  [ -d /dev/shm ] && [ -w /dev/shm ] && scratch=/dev/shm
  for harness in level template pack script save font play; do
    mkdir -p "$work/corpus-$harness"
    echo "Fuzzing the $harness reader for ${seconds}s"
    # shellcheck disable=SC2086
    TMPDIR=$scratch ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      "build/fuzz/fuzz/fuzz_$harness" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -max_len=65536 -print_final_stats=0 -artifact_prefix="build/fuzz/artifacts/$harness-" \
      "$work/corpus-$harness" ${seeds[$harness]} 2>"$work/$harness.log" ||
      { tail -n 60 "$work/$harness.log" >&2; echo "error: the $harness fuzzer failed" >&2; exit 1; }
  done
}

usage() { sed -n '2,/^set -euo/p' "$0" | sed -n 's/^# \{0,1\}//p'; }

cmd=${1:-help}
shift || true
case "$cmd" in
  play)
    install_packages "${PACKAGES[@]}"
    build_game
    exec ./build/default/desktop/spotfight play "$@"
    ;;
  test)
    install_packages "${PACKAGES[@]}"
    preset=default
    if [ "${1:-}" = "--asan" ]; then preset=asan; shift; fi
    build "$preset"
    ctest --preset "$preset" --output-on-failure -j "$(jobs)" "$@"
    ;;
  bench)
    install_packages "${PACKAGES[@]}"
    build default
    for b in build/default/bench/bench_*; do
      [ -x "$b" ] && "$b" "$@"
    done
    ;;
  web)
    port=8080 lan=()
    for arg in "$@"; do
      case "$arg" in
        --lan) lan=(--lan) ;;
        *[!0-9]* | '') echo "usage: ./spotfight.sh web [PORT] [--lan]" >&2; exit 2 ;;
        *) port=$arg ;;
      esac
    done
    install_packages "${WEB_PACKAGES[@]}"
    build_web
    exec /usr/bin/python3 web/tools/serve.py --port "$port" "${lan[@]}" build/web/site
    ;;
  web-build)
    install_packages "${WEB_PACKAGES[@]}"
    build_web
    ;;
  web-test)
    install_packages "${WEB_TEST_PACKAGES[@]}"
    build_web
    setup_web_test
    # One file at a time: each starts its own Chromium.
    node --test --test-concurrency=1 --test-reporter=spec web/test/*.test.mjs
    ;;
  package)
    install_packages "${PACKAGE_PACKAGES[@]}"
    build_package
    ;;
  package-test)
    install_packages "${PACKAGE_TEST_PACKAGES[@]}"
    build_package
    test_package
    ;;
  fuzz)
    install_packages "${FUZZ_PACKAGES[@]}"
    run_fuzzers "$@"
    ;;
  format-check)
    install_packages clang-format git
    git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
    echo "Every C++ file is formatted." >&2
    ;;
  help | --help | -h)
    usage
    ;;
  *)
    echo "spotfight.sh: unknown command \"$cmd\"; the commands are:" >&2
    usage >&2
    exit 2
    ;;
esac
