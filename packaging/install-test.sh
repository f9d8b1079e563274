#!/usr/bin/env bash
# The package installed as a player gets it: into a minimal Debian 12 root (debootstrap's minbase, from
# the Debian mirror this machine's apt uses), with nothing but the package and what it depends on.
# There the game is started bare, as the desktop entry does, in a window under Xvfb with a window
# manager (openbox) at each display size, and checked: it fits the display, the first level is won by
# mouse clicks, no stand-in ad is shown and nothing is printed on the terminal. Then the package is
# removed and must leave nothing behind.
#   packaging/install-test.sh DEB HOST_SPOTFIGHT WORK_DIR
# HOST_SPOTFIGHT is a spotfight built on this machine: run headless at the window's size, it tells
# where the buttons and spots are. Prints one line a check; exits 1 when one failed, 0 when all passed
# and also when the test cannot run here (saying why, in one line starting "Skipped:").
set -uo pipefail

deb=$(realpath "$1")
host_spotfight=$(realpath "$2")
work=$(realpath -m "$3")
content=$(realpath "$(dirname "$0")/../content")
sizes=(1366x768 1920x1080)
failures=()

skip() {
  echo "Skipped: the install test in a minimal Debian root: $*"
  exit 0
}
pass() { echo "  ok: $*"; }
fail() {
  echo "  FAILED: $*"
  failures+=("$*")
}

# The first Debian mirror serving bookworm in this machine's apt sources (one-line and deb822 files).
debian_mirror() {
  local files=()
  [ -f /etc/apt/sources.list ] && files+=(/etc/apt/sources.list)
  local f
  for f in /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && files+=("$f")
  done
  [ ${#files[@]} -gt 0 ] || return 0
  awk '
    /^[ \t]*deb[ \t]/ {
      n = 2; if ($2 ~ /^\[/) { while (n <= NF && $n !~ /\]$/) n++; n++ }
      if ($(n + 1) == "bookworm") { print $n; exit }
    }
    /^URIs:/ { uris = $2 }
    /^Suites:/ { for (i = 2; i <= NF; i++) if ($i == "bookworm" && uris != "") { print uris; exit } }
    /^[ \t]*$/ { uris = "" }
  ' "${files[@]}"
}

[ "$(id -u)" -eq 0 ] || skip "it needs root (debootstrap, chroot, mounts)"
for tool in debootstrap Xvfb openbox xdotool xwininfo xprop; do
  command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed"
done
mirror=$(debian_mirror)
[ -n "$mirror" ] || skip "no Debian bookworm mirror in /etc/apt/sources.list or /etc/apt/sources.list.d"

# The minimal root is made once and kept (a fresh copy of it is used for each run).
mkdir -p "$work"
base=$work/minbase-bookworm
if [ ! -f "$base/.complete" ]; then
  rm -rf "$base"
  started=$(date +%s)
  if ! debootstrap --variant=minbase bookworm "$base" "$mirror" >"$work/debootstrap.log" 2>&1; then
    rm -rf "$base"
    skip "debootstrap cannot make a root from $mirror ($(grep -m1 -E '^E:' "$work/debootstrap.log" || tail -n 1 "$work/debootstrap.log"))"
  fi
  touch "$base/.complete"
  echo "  made the minimal root in $(($(date +%s) - started)) s (kept in $base)"
fi

root=$work/root
mounts=()
xvfb=
wm=
game=
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null
  [ -n "$wm" ] && kill "$wm" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  local i
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do umount -l "${mounts[i]}" 2>/dev/null; done
  mounts=()
}
trap cleanup EXIT
bind() {
  mkdir -p "$2"
  mount --bind "$1" "$2" && mounts+=("$2")
}

rm -rf "$root"
cp -a "$base" "$root"
mount -t proc proc "$root/proc" && mounts+=("$root/proc")
bind /dev "$root/dev"
# Downloaded packages are kept between runs.
mkdir -p "$work/apt-archives/partial"
bind "$work/apt-archives" "$root/var/cache/apt/archives"
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null
cp "$deb" "$root/tmp/spotfight.deb"
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive "$@"; }

started=$(date +%s)
if in_root sh -c 'apt-get update -qq && apt-get install -y -q --no-install-recommends -o Dpkg::Use-Pty=0 /tmp/spotfight.deb' \
  >"$work/install.log" 2>&1; then
  pass "the package and its dependencies install ($(grep -c '^Setting up' "$work/install.log") packages, $(($(date +%s) - started)) s)"
else
  fail "the package does not install (see $work/install.log)"
  tail -n 5 "$work/install.log" | sed 's/^/    /'
  exit 1
fi
in_root useradd --create-home --shell /bin/sh player

# Where the level's buttons and spots are at a screen size, as a headless run dumps them: the play
# button on the start screen, spot 1 on the board after start, spot 2 after the first fight (the
# board is framed again as the hints change). Prints "start X Y", "spot1 X Y", "spot2 X Y", centres.
# The dumps list the spots in the order of their ids, 0 to 2.
screen_points() {
  local size=$1 dir=$2
  printf 'dump\npress start\nframes 30\ndump\ntap spot 1\nwait 4\ndump\nquit\n' >"$dir/points.txt"
  "$host_spotfight" play --headless --ads no-fill --size "$size" --content "$content" \
    --save "$dir/points.db" --script "$dir/points.txt" --log - 2>/dev/null |
    awk '
      function centre(line,   r) {
        match(line, /screen=\([0-9-]+,[0-9-]+,[0-9-]+,[0-9-]+\)/)
        split(substr(line, RSTART + 8, RLENGTH - 9), r, ",")
        return int((r[1] + r[3]) / 2) " " int((r[2] + r[4]) / 2)
      }
      /^scene: UIRoot\/StartScreenUIView\/Root\/PlayButton active=1/ && !start { print "start " centre($0); start = 1 }
      /^scene: LocationSpotView active=1/ {
        spots++
        if (spots == 5) print "spot1 " centre($0)
        if (spots == 9) print "spot2 " centre($0)
      }
    '
}

count_in() { grep -c -F "$1" "$2" 2>/dev/null || true; }
# Waits (up to 30 s) until the file holds a line at least N times: the window runs on the wall clock.
await_line() {
  local text=$1 times=$2 file=$3 i
  for i in $(seq 300); do
    [ "$(count_in "$text" "$file")" -ge "$times" ] && return 0
    kill -0 "$game" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# "X Y WIDTH HEIGHT LEFT RIGHT TOP BOTTOM": the window's place and size on the display, and its frame.
window_geometry() {
  local extents
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ' ')
  xwininfo -id "$1" | awk -v frame="${extents:-0,0,0,0}" '
    /Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} /^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF}
    END {split(frame, f, ","); print x, y, w, h, f[1], f[2], f[3], f[4]}'
}

play_at() {
  local size=$1 dir=$work/$1
  local width=${size%x*} height=${size#*x}
  rm -rf "$dir"
  mkdir -p "$dir"
  echo "At $size:"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$dir/display.txt" 2>"$dir/xvfb.log" &
  xvfb=$!
  local i
  for i in $(seq 100); do [ -s "$dir/display.txt" ] && break; sleep 0.1; done
  [ -s "$dir/display.txt" ] || { fail "Xvfb did not start at $size"; return; }
  export DISPLAY=:$(cat "$dir/display.txt")
  openbox >"$dir/openbox.log" 2>&1 &
  wm=$!
  for i in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done
  bind /tmp/.X11-unix "$root/tmp/.X11-unix"

  # Each size starts as a new player: no save, no remembered window, no log.
  rm -rf "$root/home/player/.local"
  # Bare, as a player types it or the desktop entry runs it (Exec=spotfight).
  chroot --userspec=player:player "$root" env -i HOME=/home/player PATH=/usr/bin:/bin:/usr/games \
    DISPLAY="$DISPLAY" spotfight >"$dir/terminal.txt" 2>&1 &
  game=$!
  local log=$root/home/player/.local/state/spotfight/spotfight.log wid=
  for i in $(seq 300); do
    wid=$(xdotool search --name '^Spotfight$' 2>/dev/null | head -n 1)
    [ -n "$wid" ] && break
    kill -0 "$game" 2>/dev/null || break
    sleep 0.1
  done
  if [ -z "$wid" ]; then
    fail "no window at $size: $(head -c 300 "$dir/terminal.txt")"
    kill "$game" 2>/dev/null
    game=
    stop_display
    return
  fi
  pass "the window opens"
  await_line 'Player Waiting State is ON' 1 "$log" || fail "the game never reached the first level (log: $log)"

  # The window with its frame (the window manager's title bar and borders) on the display, once it has
  # settled: the game may fit it again when the window manager has framed it.
  local x y w h geometry last= left=0 right=0 top=0 bottom=0
  for i in $(seq 20); do
    geometry="$(window_geometry "$wid")"
    [ "$geometry" = "$last" ] && break
    last=$geometry
    sleep 0.5
  done
  read -r x y w h left right top bottom <<<"$geometry"
  if [ $((x - left)) -ge 0 ] && [ $((y - top)) -ge 0 ] && [ $((x + w + right)) -le "$width" ] &&
    [ $((y + h + bottom)) -le "$height" ]; then
    pass "the window fits: ${w}x${h} at ($x,$y), frame $left,$right,$top,$bottom"
  else
    fail "the window does not fit $size: ${w}x${h} at ($x,$y) with a frame of $left,$right,$top,$bottom (left, right, top, bottom)"
  fi

  # Level 1 won by clicks where the game, at the window's size, draws the button and the spots.
  local points start spot1 spot2
  points=$(screen_points "${w}x${h}" "$dir")
  start=$(awk '$1 == "start" {print $2, $3}' <<<"$points")
  spot1=$(awk '$1 == "spot1" {print $2, $3}' <<<"$points")
  spot2=$(awk '$1 == "spot2" {print $2, $3}' <<<"$points")
  if [ -z "$start" ] || [ -z "$spot1" ] || [ -z "$spot2" ]; then
    fail "the headless run at ${w}x${h} did not show where to click"
  else
    # shellcheck disable=SC2086
    {
      sleep 0.5
      xdotool mousemove --window "$wid" $start click 1
      await_line 'Ad try to start' 1 "$log"
      sleep 0.5
      xdotool mousemove --window "$wid" $spot1 click 1
      await_line 'Player Waiting State is ON' 2 "$log"
      xdotool mousemove --window "$wid" $spot2 click 1
      await_line 'OnFightEnd' 2 "$log"
    } >/dev/null 2>&1
    if [ "$(count_in 'Player wins wight' "$log")" -eq 2 ]; then
      pass "level 1 is won by two clicks on its spots"
    else
      fail "level 1 was not won by clicks (log: $log)"
    fi
  fi
  if grep -q 'Ad try to start.*result: True' "$log"; then
    fail "a stand-in ad is shown: $(grep -m1 'Ad try to start.*result: True' "$log")"
  else
    pass "no stand-in ad is shown"
  fi

  # The display as the player saw it, for a person to look at.
  command -v import >/dev/null 2>&1 && import -window root "$dir/display.png" 2>/dev/null
  # Asked to end as a session's end asks it (SIGTERM): the game closes its window and saves.
  kill -TERM "$game"
  local status=0
  wait "$game" || status=$?
  game=
  [ "$status" -eq 0 ] && pass "asked to end, the game ends cleanly (exit 0)" || fail "the game exited with $status when asked to end"
  if [ -s "$dir/terminal.txt" ]; then
    fail "the terminal got $(wc -l <"$dir/terminal.txt") lines, the first: $(head -n 1 "$dir/terminal.txt")"
  else
    pass "the terminal stays quiet"
  fi
  stop_display
}

stop_display() {
  umount -l "$root/tmp/.X11-unix" 2>/dev/null
  [ -n "$wm" ] && kill "$wm" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  wm=
  xvfb=
}

for size in "${sizes[@]}"; do
  play_at "$size"
done

if in_root apt-get remove -y -q --purge spotfight >"$work/remove.log" 2>&1 &&
  ! in_root sh -c 'ls -d /usr/games/spotfight /usr/bin/spotfight /usr/share/spotfight /usr/share/doc/spotfight' 2>/dev/null | grep -q .; then
  pass "the package removes cleanly"
else
  fail "the package does not remove cleanly (see $work/remove.log)"
fi

if [ ${#failures[@]} -gt 0 ]; then
  echo "The install test failed ${#failures[@]} check(s)."
  exit 1
fi
