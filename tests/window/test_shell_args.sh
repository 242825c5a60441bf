#!/usr/bin/env bash
# A level named on the command line that cannot be read ends the game with
# the error's name and status 1, after the window has opened.
source "$(dirname "$0")/shell_common.sh"

for case in "no-such-level.zon:FileNotFound" "../outside.zon:InvalidLevelName" "/etc/passwd:InvalidLevelName"; do
  name=${case%%:*}
  error=${case#*:}
  (cd "$WORK" && exec env ASAN_OPTIONS=detect_leaks=0 timeout 60 "$GAME" "$name" extra-argument \
    >stdout.log 2>stderr.log) && status=0 || status=$?
  [ "$status" = 1 ] || fail "$name: status $status"
  grep -qx "error: $error" "$WORK/stderr.log" || fail "$name: no 'error: $error'"
done
echo "ok"
