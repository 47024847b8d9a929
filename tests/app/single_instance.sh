#!/usr/bin/env bash
# Two starts of the program: the second asks the first to come to the front and ends without
# touching the calculation folder; the first empties it at its exit; the next start runs again.
# A start without a runtime folder beside one with it, either way round, is refused likewise, and
# so is a start with another temporary folder (TMPDIR), none, or one too long for a socket under it.
# Deleting the files of the instance folder (as cleaning old temporary files does) while the first
# runs changes nothing. Another user's folder under the shared folder's name (played as root)
# keeps nobody from starting and sends nothing to the home. The shared folder of the instance
# folders is KALORIX_TMPDIR here, so that this test keeps to its own.
set -u
exe=$1
source "$(dirname "$0")/ownhome.sh"
base=kalorix-$(id -u)
instance=$KALORIX_TMPDIR/$base
socket=$instance/kalorix.sock
calc=$HOME/Kalorix/DXCalc

fail() { echo "FAILED: $*"; echo "--- first:"; cat "$tmp/first.log" 2>/dev/null; exit 1; }

# start_first [env arguments]: the first instance, in the environment changed by env's arguments.
start_first() {
  env "$@" "$exe" >"$tmp/first.log" 2>&1 &
  pid=$!
  for _ in $(seq 300); do [ -S "$socket" ] && return 0; sleep 0.1; done
  fail "the program did not start"
}

stop_first() {
  kill -TERM "$pid"
  for _ in $(seq 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  wait "$pid"; local rc=$?
  [ "$rc" -eq 0 ] || fail "exit status $rc"
}

start_first
# The socket is up before the settings are read; the workspace follows a moment later.
for _ in $(seq 300); do [ -d "$HOME/Kalorix/Projects" ] && break; sleep 0.1; done
[ -d "$HOME/Kalorix/Projects" ] || fail "no workspace after the first start"
mkdir -p "$calc/sub" && echo 1 >"$calc/node.tmp"

timeout 20 "$exe" >"$tmp/second.log" 2>&1; rc=$?
[ "$rc" -eq 0 ] || fail "second start ended with $rc"
grep -q "already running" "$tmp/second.log" || fail "second start did not see the first"
[ -f "$calc/node.tmp" ] || fail "second start touched the calculation folder"
kill -0 "$pid" || fail "the first instance ended"
for _ in $(seq 150); do grep -q "come to the front" "$tmp/first.log" && break; sleep 0.1; done
grep -q "come to the front" "$tmp/first.log" || fail "the first instance was not asked to the front"

timeout 20 "$exe" >"$tmp/third.log" 2>&1 || fail "third start"
grep -q "already running" "$tmp/third.log" || fail "third start was not refused"

find "$instance" -mindepth 1 ! -type s -delete
timeout 20 "$exe" >"$tmp/fourth.log" 2>&1 || fail "start after the cleaning"
grep -q "already running" "$tmp/fourth.log" || fail "a start after the instance folder's files were deleted was not refused"
[ -S "$socket" ] || fail "the running instance lost its socket"

stop_first
[ ! -e "$calc/node.tmp" ] || fail "exit left the files of the calculation folder"
[ -d "$calc/sub" ] || fail "exit removed a folder inside the calculation folder"

# The next start is the running instance again, and its exit removes the emptied folder.
rmdir "$calc/sub"
start_first
echo 1 >"$calc/node.tmp"
stop_first
[ ! -e "$calc" ] || fail "exit left the calculation folder"

# One instance folder for the user, whether a session has a runtime folder or not: a start
# without one beside a start with one is refused and brings the first to the front, and the
# other way round.
for first in with without; do
  if [ $first = with ]; then first_env=(); second_env=(-u XDG_RUNTIME_DIR)
  else first_env=(-u XDG_RUNTIME_DIR); second_env=(); fi
  start_first "${first_env[@]}"
  timeout 20 env "${second_env[@]}" "$exe" >"$tmp/second.log" 2>&1 || fail "second start ($first a runtime folder first)"
  grep -q "already running" "$tmp/second.log" || fail "a start $( [ $first = with ] && echo without || echo with ) a runtime folder ran beside one $first it"
  for _ in $(seq 150); do grep -q "come to the front" "$tmp/first.log" && break; sleep 0.1; done
  grep -q "come to the front" "$tmp/first.log" || fail "the first instance ($first a runtime folder) was not asked to the front"
  stop_first
done
[ ! -e "$XDG_RUNTIME_DIR/kalorix" ] || fail "a folder of the program's in the runtime folder"

# One instance folder whatever TMPDIR says.
long=$tmp/$(printf 'l%.0s' $(seq 120))
mkdir -p "$tmp/othertmp" "$long"
start_first
fronts=0
for other in "$tmp/othertmp" none "$long"; do
  if [ "$other" = none ]; then second_env=(-u TMPDIR); else second_env=(TMPDIR="$other"); fi
  timeout 20 env "${second_env[@]}" "$exe" >"$tmp/second.log" 2>&1 || fail "second start (TMPDIR $other)"
  grep -q "already running" "$tmp/second.log" || fail "a start with TMPDIR $other ran beside the first"
  fronts=$((fronts + 1))
  for _ in $(seq 150); do [ "$(grep -c "come to the front" "$tmp/first.log")" -ge $fronts ] && break; sleep 0.1; done
  [ "$(grep -c "come to the front" "$tmp/first.log")" -ge $fronts ] || fail "the first instance was not asked to the front (TMPDIR $other)"
done
stop_first
[ -z "$(find "$tmp/othertmp" "$long" "$TMPDIR" -name 'kalorix*')" ] || fail "an instance folder under a TMPDIR"

# Without a runtime folder, every name of the temporary folder taken by something else: the start
# makes one folder of its own and keeps its lock, socket and files there.
taken=$tmp/taken
mkdir -p "$taken"
: >"$taken/$base"
for n in $(seq 15); do : >"$taken/$base-$n"; done
env -u XDG_RUNTIME_DIR KALORIX_TMPDIR="$taken" "$exe" >"$tmp/first.log" 2>&1 &
pid=$!
for _ in $(seq 300); do compgen -G "$taken/$base-*/kalorix.sock" >/dev/null && break; sleep 0.1; done
for _ in $(seq 300); do [ -d "$HOME/Kalorix/Projects" ] && break; sleep 0.1; done
folders=$(find "$taken" -mindepth 1 -maxdepth 1 -type d)
[ "$(echo "$folders" | wc -l)" -eq 1 ] || fail "one start made these instance folders: $folders"
[ -S "$folders/kalorix.sock" ] || fail "no socket in the instance folder $folders"
[ -e "$folders/PlastromFileManager" ] || fail "the file manager's file is not in the instance folder $folders"
stop_first

if [ "$(id -u)" -eq 0 ]; then
  unset XDG_RUNTIME_DIR
  export KALORIX_TMPDIR=$tmp/othershared
  mkdir -m 700 -p "$KALORIX_TMPDIR/kalorix-0" && chown 12345:12345 "$KALORIX_TMPDIR/kalorix-0"
  socket=$KALORIX_TMPDIR/kalorix-0-1/kalorix.sock
  start_first
  timeout 20 "$exe" >"$tmp/second.log" 2>&1 || fail "second start beside another user's folder"
  grep -q "already running" "$tmp/second.log" || fail "second start beside another user's folder was not refused"
  [ ! -e "$HOME/.config/kalorix/kalorix.sock" ] || fail "the socket went to the home"
  stop_first
else
  echo "SKIPPED: another user's folder under the temporary folder needs root"
fi
echo "single instance: ok"
