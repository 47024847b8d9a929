#!/usr/bin/env bash
# A start whose settings file is a FIFO, a folder or far too large: the program reads it at once,
# refuses it with the file and the reason (its message box, and a line on its error output), and
# leaves it as it was; the FIFO is never waited on.
set -u
exe=$1
source "$(dirname "$0")/ownhome.sh"
settings=$XDG_CONFIG_HOME/kalorix/kalorix.conf
mkdir -p "$(dirname "$settings")"

fail() { echo "FAILED: $*"; cat "$tmp/start.log" 2>/dev/null; exit 1; }

# refused KIND REASON: a start over the settings file as KIND left it says REASON and stops there.
refused() {
  "$exe" >"$tmp/start.log" 2>&1 &
  pid=$!
  for _ in $(seq 200); do grep -q "the settings did not read" "$tmp/start.log" && break; sleep 0.1; done
  grep -q "the settings did not read: $settings: $2" "$tmp/start.log" || fail "$1: the refusal was not told"
  # It waits at its message box, not on the file: ended here.
  kill -9 "$pid"; wait "$pid" 2>/dev/null; pid=
  [ ! -d "$HOME/Kalorix" ] || fail "$1: a workspace was made on settings that did not read"
}

mkfifo "$settings"
refused FIFO "not a regular file"
[ -p "$settings" ] || fail "the FIFO was replaced"
rm "$settings"

mkdir "$settings"
refused folder "Is a directory"
rmdir "$settings"

printf '[Kalorix]\n' >"$settings"
truncate -s 5M "$settings"
refused "large file" "file too large"
[ "$(stat -c %s "$settings")" -eq 5242880 ] || fail "the large file was written over"
echo "passed"
