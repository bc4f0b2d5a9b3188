#!/usr/bin/env bash
# The real program on a desktop (openbox, with-xvfb --wm openbox), ended from outside its
# windows while a 724-byte modify request's datagrams wait in the socket layer (a kernel that
# grants each socket a small send buffer), driven as in program_driving.sh. The program runs
# under wait_status, which tells an exit from a death by a signal.
#   end_flows.sh <quorvel> <wait_status> <artefact dir> <scenario>
#
#   lost-display:  the X server ends, as an X11 logout ends it before any signal: the program
#                  says so, hands the waiting datagrams over and exits with status 1.
#   lost-display-two-subnets: the same over two /24s, two requests sent and the credential
#                  dialog open for a third: the program exits with status 1 within the bound,
#                  counting the datagrams left unsent.
#   sigint, sigterm, sighup: the signal to the program: it hands the waiting datagrams over,
#                  then dies of the signal.
#   sigterm-lost-display: SIGTERM and the X server's end at once, as a session's end may bring
#                  them: whichever the program meets first, it hands the waiting datagrams over,
#                  then dies of the signal.
#   sigterm-after-close: the window closed with Esc, SIGTERM while the program hands the waiting
#                  datagrams over after its last loop: the hand-over goes on, then the program
#                  dies of the signal.
#   script-sigint: Ctrl+C while a script runs the program (SIGINT to the foreground process
#                  group): the program ends, and the script stops with it instead of going on.
set -euo pipefail

program=$1
wait_status=$2
artefacts=$3
scenario=$4
# shellcheck source=tests/gui/program_driving.sh
source "$(dirname "${BASH_SOURCE[0]}")/program_driving.sh"
[[ -n $window_manager ]] || fail "no window manager on the display (with-xvfb --wm openbox)"
[[ -n ${QUORVEL_XVFB_PID:-} ]] || fail "no X server to end (run under with-xvfb)"

report="$work/wait-status"
launcher=("$wait_status" "$report")
# The process wait_status started: the program, or the script that runs it; also its group.
started() { sed -n 's/^started //p' "$report"; }

# Notes when the program was ended from outside: the display went, or a signal was sent.
ended_from_outside() { ended_at=$(date +%s%N); }
# wait_status ends with what it runs, within `seconds`; the report then says how that ended.
expect_ended() {  # how ("exited 1", "killed by signal 2"), seconds
  for _ in $(seq $((50 * $2))); do
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.02
  done
  kill -0 "$program_pid" 2>/dev/null && fail "the program did not end within $2 s"
  echo "$scenario: the program ended $((($(date +%s%N) - ended_at) / 1000000)) ms after that"
  wait "$program_pid" || fail "wait_status failed"
  program_pid=""
  [[ $(tail -n 1 "$report") == "$1" ]] || fail "the program $(tail -n 1 "$report"), not $1"
}
expect_all_handed_over() {
  broadcast_arrived || fail "the waiting datagrams were not handed over"
  if grep -q 'not sent' "$work/program.err"; then
    fail "datagrams left unsent: $(grep 'not sent' "$work/program.err")"
  fi
}
expect_said_display_lost() {
  grep -qx 'quorvel: the connection to the display was lost' "$work/program.err" ||
    fail "the program did not say that the display went"
}

case $scenario in
  lost-display)
    start_program QUORVEL_SOCKET_BUFFER_CAP=$kSmallSendBuffer
    modify_second_device
    find_window '^提示$' >/dev/null
    broadcast_arrived && fail "no datagram waited: the whole sweep left at once"
    ended_from_outside
    kill -TERM "$QUORVEL_XVFB_PID"
    expect_ended "exited 1" $((kHandOverSeconds + 3))
    expect_all_handed_over
    expect_said_display_lost
    ;;
  lost-display-two-subnets)
    start_program QUORVEL_SOCKET_BUFFER_CAP=$kSmallSendBuffer
    ip link show qv-pc2 >/dev/null 2>&1 || fail "no second /24 (netns-run --second-subnet)"
    modify_second_device
    dismiss '^提示$'
    click_unit "$window" 405 256 50 24
    credentials admin secret
    click_unit "$window" 405 256 50 24
    find_window '^请输入设备的用户名和密码$' >/dev/null
    ended_from_outside
    kill -TERM "$QUORVEL_XVFB_PID"
    expect_ended "exited 1" $((kHandOverSeconds + 3))
    grep -qE '^[1-9][0-9]* queued datagrams not sent: the program ended$' "$work/program.err" ||
      fail "no count of the datagrams left unsent"
    grep 'not sent' "$work/program.err"
    expect_said_display_lost
    ;;
  sigint | sigterm | sighup)
    signal=${scenario#sig}
    start_program QUORVEL_SOCKET_BUFFER_CAP=$kSmallSendBuffer
    modify_second_device
    find_window '^提示$' >/dev/null
    broadcast_arrived && fail "no datagram waited: the whole sweep left at once"
    ended_from_outside
    kill -"${signal^^}" "$(started)"
    expect_ended "killed by signal $(kill -l "${signal^^}")" $((kHandOverSeconds + 3))
    expect_all_handed_over
    ;;
  sigterm-lost-display)
    start_program QUORVEL_SOCKET_BUFFER_CAP=$kSmallSendBuffer
    modify_second_device
    find_window '^提示$' >/dev/null
    broadcast_arrived && fail "no datagram waited: the whole sweep left at once"
    ended_from_outside
    kill -TERM "$(started)" "$QUORVEL_XVFB_PID"
    expect_ended "killed by signal $(kill -l TERM)" $((kHandOverSeconds + 3))
    expect_all_handed_over
    ;;
  sigterm-after-close)
    start_program QUORVEL_SOCKET_BUFFER_CAP=$kSmallSendBuffer
    modify_second_device
    find_window '^提示$' >/dev/null
    keys_to "$window" Escape
    wait_until "the main window closed" gone '^KAVRO 搜索工具 v8.3$'
    broadcast_arrived && fail "no datagram waited: the whole sweep left at once"
    ended_from_outside
    kill -TERM "$(started)"
    expect_ended "killed by signal $(kill -l TERM)" $((kHandOverSeconds + 3))
    expect_all_handed_over
    ;;
  script-sigint)
    # A script of two steps: bash waits for the program instead of running it in its place.
    launcher+=(bash -c '"$@"; echo "the script went on" >&2' script)
    start_program
    ended_from_outside
    kill -INT -- "-$(started)"
    expect_ended "killed by signal $(kill -l INT)" 10
    if grep -q 'the script went on' "$work/program.err"; then
      fail "the script went on after Ctrl+C"
    fi
    ;;
  *) fail "unknown scenario" ;;
esac

# Once the display has gone, nothing may have complained on the way out either.
expect_no_gtk_complaints
echo "ok ($scenario)"
