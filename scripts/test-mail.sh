#!/usr/bin/env bash
# The mail hand-off with real mail clients: Kobanto converts pictures with awkward names with
# "attach to mail" set, its companion opens the composer of each client, and the draft the composer
# saves must hold every picture, and the document passed along, under its exact name with its
# exact bytes. Each client runs twice: once started by the companion, once already running.
#
# Usage: scripts/test-mail.sh BUILD [CLIENT ...]
#        CLIENT: thunderbird claws-mail sylpheed evolution (all four when none is named)
#
# Everything happens below one temporary folder: a home, XDG folders, a D-Bus session bus and a
# runtime folder of its own for each client, on an Xvfb display of its own. Nothing reads or
# writes the real home, and no real display is used. The folder is removed after a run that
# passes and kept, with a screenshot, after one that fails. `make test-mail` installs what this
# needs and runs it; it is not part of `make test`.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)

# The input names: each picture is written as "S_" + its name; the document is passed on as it is.
pictures=("DSC0001.JPG" "Tokyo, Kyoto.jpg" "it's.jpg" "写真.jpg" "50%off.jpg" 'a\tb.jpg'
  "two  blanks.jpg" 'say "hi".jpg' $'\xff\xfe.jpg' $'\x8e\xca\x90^.jpg')
document='memo&a=b+c #1?.txt'

all_clients=(thunderbird claws-mail sylpheed evolution)

# Per client: the desktop entry that becomes the mailto handler and the compose window's title.
declare -A desktop_entry=([thunderbird]=thunderbird.desktop [claws-mail]=claws-mail.desktop
  [sylpheed]=sylpheed.desktop [evolution]=org.gnome.Evolution.desktop)
declare -A compose_title=([thunderbird]='^Write: ' [claws-mail]=' - Compose message$'
  [sylpheed]=' - Compose$' [evolution]='^Compose Message')

say() { printf '%s\n' "$*"; }
fail() {
  say "test-mail: $*" >&2
  exit 1
}

# Ends every process of one client's private session: its bus, the program, the companion, the
# mail client with its helpers (which the companion starts detached) and the services the bus
# started for it. They all carry KOBANTO_MAIL_TEST=$1 in their environment; this script does not.
stop_session() {
  local mark="KOBANTO_MAIL_TEST=$1" environ pid
  for environ in /proc/[0-9]*/environ; do
    pid=${environ#/proc/}
    pid=${pid%/environ}
    if { tr '\0' '\n' <"$environ"; } 2>/dev/null | grep -qxF -- "$mark"; then
      kill -KILL "$pid" 2>/dev/null || true
    fi
  done
}

# --- Inside the private session bus: two rounds with one client -------------------------------

compose_windows() { xdotool search --name "${compose_title[$client]}" 2>/dev/null | sort || true; }

# The drafts saved so far, oldest first: message files, or for Thunderbird its Drafts mbox once
# per message in it.
drafts() {
  local mbox="$dir/home/.thunderbird/kobanto.test/Mail/Local Folders/Drafts"
  case $client in
    thunderbird)
      if [[ -f $mbox ]]; then
        for ((i = $(grep -c '^From - ' "$mbox" || true); i > 0; i--)); do printf '%s\n' "$mbox"; done
      fi
      ;;
    evolution) ls -tr -d "$dir"/data/evolution/mail/local/.Drafts/cur/* 2>/dev/null || true ;;
    *) ls -v -d "$dir"/home/Mail/draft/[0-9]* 2>/dev/null || true ;;
  esac
}

drafts_saved() { drafts | wc -l; }

screenshot() {
  say "    messages of the companion and the client: $dir/clients.log"
  command -v xwd >/dev/null && xwd -root -silent >"$dir/screen-$1.xwd" 2>/dev/null &&
    say "    screenshot: $dir/screen-$1.xwd"
  say "    windows: $(xdotool search --name . getwindowname %@ 2>/dev/null | tr '\n' '|')"
}

# Waits up to $1 seconds for a compose window that is not in $2; prints its id.
new_compose_window() {
  local seconds=$1 before=$2 window
  for ((i = 0; i < seconds * 2; i++)); do
    window=$(comm -13 <(printf '%s\n' "$before") <(compose_windows) | head -n 1)
    if [[ -n $window ]]; then
      printf '%s\n' "$window"
      return 0
    fi
    sleep 0.5
  done
  return 1
}

# Saves the draft of window $1 with the client's Save key until draft number $2 is there.
save_draft() {
  local window=$1 wanted=$2
  for ((attempt = 0; attempt < 4; attempt++)); do
    xdotool windowfocus --sync "$window" key --clearmodifiers ctrl+s 2>/dev/null || true
    for ((i = 0; i < 20; i++)); do
      if (($(drafts_saved) >= wanted)); then
        sleep 1 # let the client finish writing the folder
        return 0
      fi
      sleep 0.5
    done
  done
  return 1
}

check_draft() {
  local round=$1 expected=("${@:2}") draft index=0
  draft=$(drafts | sed -n "${round}p")
  [[ $client == thunderbird ]] && index=$((round - 1))
  python3 "$here/check-draft.py" "$client" "$draft" "$index" "${expected[@]}"
}

drive() {
  client=$1 dir=$2
  local inputs=() expected=() name window before round status=0
  for name in "${pictures[@]}"; do
    inputs+=("$dir/in/$name")
    expected+=("$dir/out/S_$name")
  done
  inputs+=("$dir/in/$document")
  expected+=("$dir/in/$document")

  for round in 1 2; do
    say "  round $round: $([[ $round == 1 ]] && echo "the companion starts $client" ||
      echo "$client is already running")"
    before=$(compose_windows)
    rm -f "$dir"/out/S_*
    # The companion and the client it starts write their messages into clients.log (and hold no
    # pipe of ours open).
    "$dir/bin/kobanto" "${inputs[@]}" >>"$dir/clients.log" 2>&1 ||
      fail "kobanto failed (exit status $?; see $dir/clients.log)"
    if ! window=$(new_compose_window 120 "$before"); then
      say "    no compose window appeared"
      screenshot "round$round"
      status=1
      break
    fi
    if ! save_draft "$window" "$round"; then
      say "    the draft was not saved"
      screenshot "round$round"
      status=1
      break
    fi
    check_draft "$round" "${expected[@]}" || {
      status=1
      screenshot "round$round"
    }
  done
  return $status
}

# --- Outside: private folders, the display, the clients' settings ------------------------------

thunderbird_profile() {
  local profiles="$dir/home/.thunderbird"
  mkdir -p "$profiles/kobanto.test"
  printf '%s\n' '[Profile0]' 'Name=kobanto' 'IsRelative=1' 'Path=kobanto.test' 'Default=1' '' \
    '[General]' 'StartWithLastProfile=1' 'Version=2' >"$profiles/profiles.ini"
  # One POP account that never connects, with its identity's drafts in Local Folders, so that
  # -compose opens the composer instead of the account wizard; no first-run pages or checks.
  cat >"$profiles/kobanto.test/user.js" <<'EOF'
user_pref("mail.accountmanager.accounts", "account1,account2");
user_pref("mail.accountmanager.defaultaccount", "account1");
user_pref("mail.accountmanager.localfoldersserver", "server2");
user_pref("mail.account.account1.identities", "id1");
user_pref("mail.account.account1.server", "server1");
user_pref("mail.account.account2.server", "server2");
user_pref("mail.identity.id1.fullName", "Kobanto Test");
user_pref("mail.identity.id1.useremail", "kobanto@example.invalid");
user_pref("mail.identity.id1.valid", true);
user_pref("mail.identity.id1.draft_folder", "mailbox://nobody@Local%20Folders/Drafts");
user_pref("mail.identity.id1.drafts_folder_picker_mode", "1");
user_pref("mail.identity.id1.fcc", false);
user_pref("mail.identity.id1.smtpServer", "smtp1");
user_pref("mail.smtpservers", "smtp1");
user_pref("mail.smtpserver.smtp1.hostname", "127.0.0.1");
user_pref("mail.server.server1.type", "pop3");
user_pref("mail.server.server1.hostname", "127.0.0.1");
user_pref("mail.server.server1.userName", "kobanto");
user_pref("mail.server.server1.name", "Kobanto Test");
user_pref("mail.server.server1.login_at_startup", false);
user_pref("mail.server.server1.check_new_mail", false);
user_pref("mail.server.server1.directory-rel", "[ProfD]Mail/127.0.0.1");
user_pref("mail.server.server2.type", "none");
user_pref("mail.server.server2.hostname", "Local Folders");
user_pref("mail.server.server2.userName", "nobody");
user_pref("mail.server.server2.name", "Local Folders");
user_pref("mail.server.server2.directory-rel", "[ProfD]Mail/Local Folders");
user_pref("mail.shell.checkDefaultClient", false);
user_pref("mail.provider.enabled", false);
user_pref("mail.accounthub.enabled", false);
user_pref("mailnews.start_page.enabled", false);
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("datareporting.healthreport.uploadEnabled", false);
user_pref("toolkit.telemetry.enabled", false);
user_pref("app.update.auto", false);
user_pref("mail.spotlight.firstRunDone", true);
user_pref("mail.compose.attachment_reminder", false);
user_pref("mail.compose.big_attachments.notify", false);
EOF
}

# Claws Mail and Sylpheed: one account that only sends, and an MH mailbox with a drafts folder.
mh_mailbox_settings() {
  local rc_folder=$1 protocol=$2
  mkdir -p "$rc_folder" "$dir"/home/Mail/{inbox,sent,queue,draft,trash}
  printf '%s\n' '[Account: 1]' 'config_version=4' 'account_name=Kobanto Test' 'is_default=1' \
    'name=Kobanto Test' 'address=kobanto@example.invalid' "protocol=$protocol" \
    'receive_server=127.0.0.1' 'user_id=kobanto' 'smtp_server=127.0.0.1' >"$rc_folder/accountrc"
  cat >"$rc_folder/folderlist.xml" <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<folderlist>
  <folder type="mh" name="Mailbox" path="$dir/home/Mail" collapsed="0">
    <folderitem type="inbox" name="inbox" path="inbox"/>
    <folderitem type="outbox" name="sent" path="sent"/>
    <folderitem type="queue" name="queue" path="queue"/>
    <folderitem type="draft" name="draft" path="draft"/>
    <folderitem type="trash" name="trash" path="trash"/>
  </folder>
</folderlist>
EOF
}

client_settings() {
  case $client in
    thunderbird) thunderbird_profile ;;
    claws-mail) # protocol 4: no incoming server; no spell checker (it has no dictionary here)
      mh_mailbox_settings "$dir/home/.claws-mail" 4
      printf '%s\n' '[Common]' 'config_version=4' 'enable_aspell=0' >"$dir/home/.claws-mail/clawsrc"
      ;;
    sylpheed) mh_mailbox_settings "$dir/home/.sylpheed-2.0" 0 ;;
    evolution) ;; # no account needed: drafts go to the local Drafts folder
  esac
}

private_environment() {
  env_vars=(
    PATH=/usr/local/bin:/usr/bin:/bin LANG=C.UTF-8 DISPLAY=":$display"
    HOME="$dir/home" TMPDIR="$dir/tmp" XDG_RUNTIME_DIR="$dir/runtime"
    XDG_CONFIG_HOME="$dir/config" XDG_DATA_HOME="$dir/data" XDG_CACHE_HOME="$dir/cache"
    MOZ_LEGACY_PROFILES=1 MOZ_CRASHREPORTER_DISABLE=1 NO_AT_BRIDGE=1
    KOBANTO_MAIL_TEST="$dir"
  )
}

prepare_client() {
  mkdir -p "$dir"/{bin,in,out,home,tmp,config,data,cache}
  mkdir -m 700 "$dir/runtime"
  cp "$build/kobanto" "$build/SendTo.exe" "$dir/bin/"
  printf '[縮小後画像]\r\n保存先フォルダ=%s\r\n[設定]\r\nメールに添付=1\r\n' "$dir/out" |
    iconv -f UTF-8 -t CP932 >"$dir/bin/kobanto.ini"
  local seed=1 name
  for name in "${pictures[@]}"; do
    "$build/tools/kobanto-sample" "$dir/in/$name" 640 480 $((seed++)) >/dev/null
  done
  printf 'A document that is passed on unconverted.\n' >"$dir/in/$document"
  client_settings
  private_environment
  env -i "${env_vars[@]}" xdg-mime default "${desktop_entry[$client]}" x-scheme-handler/mailto
}

start_display() {
  exec {display_fd}>"$root/display"
  Xvfb -displayfd "$display_fd" -screen 0 1280x1024x24 -nolisten tcp >"$root/xvfb.log" 2>&1 &
  xvfb_pid=$!
  exec {display_fd}>&-
  for ((i = 0; i < 100; i++)); do
    display=$(cat "$root/display")
    [[ -n $display ]] && return 0
    sleep 0.1
  done
  fail "Xvfb did not start (see $root/xvfb.log)"
}

cleanup() {
  local client
  for client in "${clients[@]}"; do stop_session "$root/$client"; done
  if [[ -n ${xvfb_pid:-} ]]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  if ((passed)); then rm -rf "$root"; else say "test-mail: kept $root for a look"; fi
}

main() {
  build=$(cd "$1" && pwd)
  shift
  clients=("$@")
  ((${#clients[@]})) || clients=("${all_clients[@]}")
  for client in "${clients[@]}"; do
    [[ -n ${desktop_entry[$client]:-} ]] || fail "unknown client $client (${all_clients[*]})"
    command -v "$client" >/dev/null || fail "$client is not installed"
  done
  for tool in Xvfb xdotool dbus-run-session python3 iconv xdg-mime; do
    command -v "$tool" >/dev/null || fail "$tool is not installed"
  done
  [[ -x $build/kobanto && -x $build/SendTo.exe && -x $build/tools/kobanto-sample ]] ||
    fail "build $build first"

  root=$(mktemp -d "${TMPDIR:-/tmp}/kobanto-mail-test.XXXXXX")
  passed=0
  trap cleanup EXIT
  start_display
  local failed=()
  for client in "${clients[@]}"; do
    dir="$root/$client"
    prepare_client
    say "$client ($(env -i "${env_vars[@]}" "$client" --version 2>/dev/null | head -n 1)):"
    # The session's own services write to session.log; the accessibility registry, which some
    # clients start, greets on standard output.
    env -i "${env_vars[@]}" dbus-run-session -- "$0" --drive "$client" "$dir" 2>"$dir/session.log" |
      { grep -v --line-buffered '^SpiRegistry daemon is running' || true; } || failed+=("$client")
    stop_session "$dir"
  done
  if ((${#failed[@]})); then
    fail "FAILED: ${failed[*]}"
  fi
  passed=1
  say "test-mail: every attachment arrived under its name in ${clients[*]}"
}

if [[ ${1:-} == --drive ]]; then
  exec 2>&1 # our own messages go with the rest of the report
  drive "$2" "$3"
else
  [[ $# -ge 1 ]] || fail "usage: $0 BUILD [$(IFS='|'; echo "${all_clients[*]}")...]"
  main "$@"
fi
