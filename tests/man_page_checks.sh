#!/usr/bin/env bash
# The manual page as man shows it: without a warning from groff, whole in a UTF-8 locale, and still
# readable under LANG=C, where the Japanese names must come out in romaji, not as gaps or '?'.
# Exit 77 (skipped) when man or groff is missing.
# Usage: tests/man_page_checks.sh SOURCE_DIR
set -uo pipefail
page=$1/packaging/hirari-mojidama.6
command -v man >/dev/null && command -v groff >/dev/null || { echo "skipped: no man or groff"; exit 77; }
failed=0
fail() { echo "FAIL: $*"; failed=1; }

for device in utf8 ascii; do
  warnings=$(groff -ww -mandoc -T"$device" -z "$page" 2>&1)
  [ -z "$warnings" ] || fail "groff -T$device warns: $warnings"
done

# Each section a parent looks for, by its heading and a word from it.
sections=("KEYBOARD" "Backspace" "PROVERB COLLECTION" "REVIEW ROUND" "FILES" "ENVIRONMENT")

err=$(mktemp); trap 'rm -f "$err"' EXIT
plain=$(LANG=C LC_ALL=C MANWIDTH=80 man --warnings -l "$page" 2>"$err") || fail "LANG=C man failed"
[ -s "$err" ] && fail "LANG=C man warns: $(cat "$err")"
LC_ALL=C grep -q '[^ -~]' <<<"$plain" && fail "LANG=C output has bytes that are not ASCII"
grep -qF 'DOCUMENTS/(Yonaga Rabo)/(Hirari Mojidama 2)Data' <<<"$plain" || fail "LANG=C: the data folder is not spelled out"
for word in "Zukan (collection)" "Fukushuu" "Shutsudai (question)" "${sections[@]}"; do
  grep -qF "$word" <<<"$plain" || fail "LANG=C: no '$word'"
done

utf8=$(LANG=C.UTF-8 LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1) || fail "UTF-8 man failed"
grep -qF 'DOCUMENTS/夜長ラボ/ひらり文字玉2Data' <<<"$utf8" || fail "UTF-8: the data folder is not as written"
for word in "図鑑 (collection)" "復習する（N 問）" "出題 (question)" "${sections[@]}"; do
  grep -qF "$word" <<<"$utf8" || fail "UTF-8: no '$word'"
done
grep -qF 'romaji;' <<<"$utf8" && fail "UTF-8: the note for terminals without Japanese shows"

[ $failed -eq 0 ] || exit 1
echo "manual page checks passed"
