# Sourced by the scripts that start the program itself: a home, runtime, temporary and shared
# folder of their own under $tmp, removed at the exit together with a program left running
# ($pid).
tmp=$(mktemp -d)
trap 'kill -9 "${pid:-}" 2>/dev/null; rm -rf "$tmp"' EXIT
export HOME=$tmp/home XDG_CONFIG_HOME=$tmp/home/.config XDG_RUNTIME_DIR=$tmp/run TMPDIR=$tmp/tmp
export KALORIX_TMPDIR=$tmp/shared
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$TMPDIR" "$KALORIX_TMPDIR" && chmod 700 "$XDG_RUNTIME_DIR"
