#!/usr/bin/env bash
# Runs one test of the sanitizer build. gcc 12's leak checker now and then dies itself while it
# walks a thread's dynamic TLS at exit ("Tracer caught signal 11", then "LeakSanitizer has
# encountered a fatal error"), after the test has passed: that is no finding, so the test runs
# again, at most five times in all. Any finding, or a failed test, ends the run at once.
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
for attempt in 1 2 3 4 5; do
  "$@" >"$out" 2>"$err"
  rc=$?
  cat "$out"
  cat "$err" >&2
  if [ "$rc" -ne 0 ] && grep -q "LeakSanitizer has encountered a fatal error" "$err" &&
     ! grep -qE "ERROR: (AddressSanitizer|LeakSanitizer):|runtime error:" "$err" &&
     ! grep -q "^\[  FAILED  \]" "$out"; then
    echo "run_test.sh: the leak checker itself failed (attempt $attempt); the test runs again" >&2
    continue
  fi
  exit "$rc"
done
exit "$rc"
