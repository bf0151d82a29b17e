#!/bin/bash
# The Debian package's services under a real service manager: a fresh Debian
# root, made with mmdebstrap from the mirror this machine's apt uses and
# booted with systemd-nspawn on a network of its own, with the package
# installed as an administrator would:
#
#   tests/service_in_booted_root.sh DEB GAME [RELEASE]
#
# RELEASE is a Debian release (bookworm, trixie, ...), this machine's unless
# given, for which the package was built.
# - installed, the socket is neither enabled nor listening; the units pass
#   systemd-analyze verify, and the service's exposure is at most 1.0;
# - enabled on a free port chosen by a drop-in, 500 players at once each play
#   a whole game, each dialogue GAME's (this build's game) to the byte;
# - a burst of 1000 connections within a second leaves the socket listening,
#   and players are served after it;
# - a player who connects and goes, and one who resets the connection while
#   the game waits, leave no game behind;
# - the SSH recipe: an account and the example settings, and a whole game
#   through ssh -tt, its bytes GAME's as a terminal shows them;
# - purged, the package stops the socket and removes what enabling it made.
# Then the figures: games started per second, and the memory each game and
# the service manager hold for it. Runs as root; some seconds to make the
# root, a minute in all.
set -euo pipefail
[ $# -eq 2 ] || [ $# -eq 3 ] || { echo "usage: $0 DEB GAME [RELEASE]" >&2; exit 2; }
deb=$(realpath "$1")
game=$(realpath "$2")
tests=$(cd "$(dirname "$0")" && pwd)
fail() { echo "FAILED: $*" >&2; exit 1; }
[ "$(id -u)" -eq 0 ] || fail "run it as root"

work=$(mktemp -d)
root=$work/root
booted=
stop_root() {
  [ -n "$booted" ] || return 0
  # SIGTERM shuts the booted system down cleanly; a root that will not go in
  # half a minute is killed.
  kill -TERM "$booted" 2>/dev/null || true
  timeout 30 tail --pid="$booted" -f /dev/null || kill -KILL "$booted"
  wait "$booted" || true
  booted=
}
trap 'stop_root; rm -rf "$work"' EXIT

# From the Debian mirror this machine's apt uses, or Debian's own.
# shellcheck source=/dev/null
release=${3:-$(. /etc/os-release && echo "$VERSION_CODENAME")}
# The index targets' fields are apt's, not the shell's.
# shellcheck disable=SC2016
mirror=$(apt-get indextargets --format '$(REPO_URI)' 2>/dev/null |
  awk '$1 ~ /debian\/$/ { print $1; exit }' || true)
mirror=${mirror:-http://deb.debian.org/debian/}

echo "== a fresh $release root with systemd and an SSH server"
SECONDS=0
mmdebstrap --variant=apt --include=systemd-sysv,openssh-server \
  "$release" "$root" "deb $mirror $release main" >"$work/mmdebstrap.log" 2>&1 ||
  { tail -n 20 "$work/mmdebstrap.log"; fail "mmdebstrap"; }
echo "made in $SECONDS s"
cp "$deb" "$root/root/abgame.deb"

echo "== booted"
made=$SECONDS
# Its own network, loopback alone: the players reach it from here by
# entering that network. Neither registered nor given a scope of its own,
# which would need a system bus that a machine whose PID 1 is not systemd
# lacks.
systemd-nspawn --quiet --directory="$root" --machine="abgame-test-$$" \
  --boot --register=no --keep-unit --private-network --console=passive \
  </dev/null >"$work/console.log" 2>&1 &
booted=$!
leader=
for _ in $(seq 300); do
  leader=$(cat "/proc/$booted/task/$booted/children" 2>/dev/null || true)
  leader=${leader%% *}
  [ -n "$leader" ] && break
  sleep 0.1
done
[ -n "$leader" ] || { cat "$work/console.log"; fail "the root did not start"; }
# A command in the booted root, as its root user.
enter_root=(nsenter --target "$leader" --mount --uts --ipc --net --pid --root
  --wd env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin)
in_root() { "${enter_root[@]}" "$@"; }
# A command of this machine's on the booted root's network.
on_its_network() { nsenter --target "$leader" --net "$@"; }
state=
for _ in $(seq 300); do
  state=$(timeout 60 "${enter_root[@]}" systemctl is-system-running --wait \
    2>/dev/null || true)
  case $state in running | degraded) break ;; esac
  sleep 0.1
done
echo "system $state after $((SECONDS - made)) s"
[ "$state" = running ] || {
  in_root systemctl --failed --no-pager || true
  fail "the booted root is $state"
}

echo "== the package installed: the units not enabled, verified, their exposure"
in_root dpkg -i /root/abgame.deb >"$work/dpkg.log" ||
  { cat "$work/dpkg.log"; fail "dpkg -i"; }
enabled=$(in_root systemctl is-enabled abgame.socket || true)
active=$(in_root systemctl is-active abgame.socket || true)
[ "$enabled/$active" = disabled/inactive ] ||
  fail "abgame.socket installed is $enabled and $active"
units=/usr/lib/systemd/system
verified=$(in_root systemd-analyze verify --man=no "$units/abgame.socket" \
  "$units/abgame@.service" 2>&1) || fail "systemd-analyze verify:"$'\n'"$verified"
[ -z "$verified" ] || fail "systemd-analyze verify says:"$'\n'"$verified"
exposure=$(in_root systemd-analyze security --offline=true --threshold=10 \
  "$units/abgame@.service" 2>&1) || fail "exposure above 1.0:"$'\n'"$exposure"
grep 'Overall exposure' <<<"$exposure"

echo "== enabled on a free port by a drop-in"
port=$(on_its_network python3 -c 'import socket
s = socket.socket()
s.bind(("127.0.0.1", 0))
print(s.getsockname()[1])')
mkdir -p "$root/etc/systemd/system/abgame.socket.d"
printf '[Socket]\nListenStream=\nListenStream=%s\n' "$port" \
  >"$root/etc/systemd/system/abgame.socket.d/port.conf"
in_root systemctl daemon-reload
in_root systemctl enable --now --quiet abgame.socket
in_root systemctl is-active --quiet abgame.socket || fail "the socket is not active"
echo "listening on $port"

# The games that run now, and the memory (PSS, each shared page counted in
# part) each holds, and the service manager holds for each beyond what it
# held before.
cat >"$root/root/games-memory" <<'EOF'
pss() { sed -n 's/^Pss: *\([0-9]*\) kB/\1/p' "$1/smaps_rollup"; }
count=0 total=0
for process in /proc/[0-9]*; do
  [ "$(cat "$process/comm" 2>/dev/null)" = abgame ] || continue
  count=$((count + 1)) total=$((total + $(pss "$process")))
done
if [ "$count" = 0 ]; then
  pss /proc/1 >/root/manager-alone
else
  manager=$(($(pss /proc/1) - $(cat /root/manager-alone)))
  echo "$count games at once; memory (PSS) per game: $((total / count)) KiB," \
    "and the service manager's for it: $((manager / count)) KiB"
fi
EOF
in_root sh /root/games-memory
games_memory="nsenter --target $leader --mount --pid --root --wd sh /root/games-memory"

players() { on_its_network timeout 300 python3 "$tests/players.py" "$@"; }
# Waits, two minutes at most, until every game has ended and the socket has
# started at least the count of games given in all.
no_game_left() {
  local accepted=$1 connections
  for _ in $(seq 1200); do
    connections=$(in_root systemctl show -P NConnections abgame.socket)
    if [ "$connections" = 0 ] &&
       [ "$(in_root systemctl show -P NAccepted abgame.socket)" -ge "$accepted" ] &&
       ! in_root sh -c 'grep -lx abgame /proc/[0-9]*/comm' >/dev/null 2>&1; then
      return 0
    fi
    sleep 0.1
  done
  in_root systemctl list-units --no-pager 'abgame@*' || true
  fail "$connections games still running"
}
accepted() { in_root systemctl show -P NAccepted abgame.socket; }

echo "== 500 players at once, each a whole game"
players play 500 "$port" "$game" "$games_memory" | tee "$work/figures"
no_game_left 500

echo "== a burst of 1000 connections within a second"
before=$(accepted)
players burst 1000 "$port"
no_game_left "$before"
[ "$(in_root systemctl is-active abgame.socket)" = active ] ||
  fail "the burst stopped the socket: $(in_root systemctl show -P Result abgame.socket)"
players play 16 "$port" "$game"

echo "== a player who goes at once, and one who resets while the game waits"
for how in leave reset; do
  before=$(accepted)
  players "$how" "$port"
  no_game_left $((before + 1))
  echo "$how: no game left"
done

echo "== the SSH recipe: a whole game through ssh -tt"
in_root useradd --system --create-home --home-dir /var/lib/abgame \
  --shell /bin/sh abgame
in_root cp /usr/share/doc/abgame/examples/abgame-sshd.conf /etc/ssh/sshd_config.d/
ssh-keygen -q -t ed25519 -N '' -C abgame-test -f "$work/key"
install -m 644 "$work/key.pub" "$root/etc/ssh/abgame_authorized_keys"
in_root sshd -t || fail "sshd refuses the settings"
# Restarted rather than reloaded: a restart returns once the server listens.
in_root systemctl restart ssh
players ssh "$game" ssh -F /dev/null -q -tt -i "$work/key" \
  -o BatchMode=yes -o StrictHostKeyChecking=no -o UserKnownHostsFile=/dev/null \
  abgame@127.0.0.1
# The account gets a game and nothing else: neither a command of its own nor
# a forwarded port.
shown=$(on_its_network timeout 60 ssh -F /dev/null -q -i "$work/key" \
  -o BatchMode=yes -o StrictHostKeyChecking=no -o UserKnownHostsFile=/dev/null \
  abgame@127.0.0.1 echo own-command </dev/null | iconv -f BIG5 -t UTF-8)
if ! grep -q '先答?' <<<"$shown" || grep -q own-command <<<"$shown"; then
  fail "a command of the player's own gave: $shown"
fi
# A remote forward asked for is refused, which ends the client at once;
# granted, it would wait until stopped.
status=0
on_its_network timeout 30 ssh -F /dev/null -q -N -i "$work/key" \
  -o BatchMode=yes -o StrictHostKeyChecking=no -o UserKnownHostsFile=/dev/null \
  -o ExitOnForwardFailure=yes -R 127.0.0.1:0:127.0.0.1:22 abgame@127.0.0.1 \
  </dev/null || status=$?
[ "$status" = 255 ] || fail "a forward asked for gave status $status"

echo "== the package purged: the socket stopped, what enabling it made gone"
in_root dpkg --purge abgame >"$work/dpkg.log" || { cat "$work/dpkg.log"; fail "dpkg --purge"; }
active=$(in_root systemctl is-active abgame.socket || true)
[ "$active" != active ] || fail "the socket is still active"
wants=$root/etc/systemd/system/sockets.target.wants/abgame.socket
if [ -e "$wants" ] || [ -L "$wants" ]; then fail "$wants is left"; fi

echo "== figures in the booted root"
cat "$work/figures"
stop_root
echo "shut down after $SECONDS s in all"
