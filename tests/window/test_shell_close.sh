#!/usr/bin/env bash
# Closing the window ends the game with status 0, on the title and elsewhere;
# Escape before it closed nothing.
source "$(dirname "$0")/shell_common.sh"

start_game
press Escape
game_alive || fail "Escape ended the game"
request_close
wait_exit 20
[ "$EXIT_STATUS" = 0 ] || fail "closing the window on the title ended with status $EXIT_STATUS"

start_game
press 3
request_close
wait_exit 20
[ "$EXIT_STATUS" = 0 ] || fail "closing the window on the bonus levels ended with status $EXIT_STATUS"
grep -q '^error:' "$WORK/stderr.log" && fail "an error was reported"
echo "ok"
