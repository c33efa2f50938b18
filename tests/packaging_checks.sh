#!/usr/bin/env bash
# Debian's own checks of the package: the desktop entry, the AppStream metadata, and lintian on a
# .deb made once from the built tree (into its own folder, so the one in the build folder stays).
# A missing tool skips its check; exit 77 (skipped) when any was missing and nothing failed.
# Usage: tests/packaging_checks.sh SOURCE_DIR BUILD_DIR
set -uo pipefail
src=$1; build=$2
id=invalid.yonaga_lab.hirari_mojidama
failed=0; missing=()

if command -v desktop-file-validate >/dev/null; then
  # It prints hints it does not count; errors and warnings fail.
  out=$(desktop-file-validate "$src/packaging/$id.desktop" 2>&1); rc=$?
  echo "desktop-file-validate: ${out:-clean}"
  if [ $rc -ne 0 ] || grep -qE ': (error|warning):' <<<"$out"; then failed=1; fi
else missing+=(desktop-file-validate); fi

if command -v appstreamcli >/dev/null; then
  # Its exit status counts errors and warnings; infos pass.
  appstreamcli validate --no-net "$src/packaging/$id.metainfo.xml" || failed=1
else missing+=(appstreamcli); fi

if command -v lintian >/dev/null && command -v cpack >/dev/null; then
  out=$build/packaging-check
  rm -rf "$out"
  if cpack --config "$build/CPackConfig.cmake" -B "$out" >"$out.log" 2>&1; then
    deb=$(ls "$out"/*.deb)
    # The package's manual page is the one in the sources, even when it was edited after the
    # build folder was configured.
    if ! dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/man/man6/hirari-mojidama.6.gz | zcat |
        cmp -s - "$src/packaging/hirari-mojidama.6"; then
      echo "the package's manual page is not packaging/hirari-mojidama.6"; failed=1
    fi
    echo "lintian $(basename "$deb"):"
    # Errors and warnings fail; the notice about running as root is no finding.
    lintian --fail-on error,warning "$deb" 2> >(grep -v 'running with root privileges' >&2) || failed=1
  else
    cat "$out.log"; failed=1
  fi
else missing+=(lintian); fi

[ $failed -eq 0 ] || exit 1
if [ ${#missing[@]} -gt 0 ]; then echo "skipped, not installed: ${missing[*]}"; exit 77; fi
echo "all checks passed"
