# Sourced by the benchmark scripts. private_xvfb SCREEN starts an Xvfb of its own on a free
# display (kept from resetting between the programs it serves, which would delay the next one's
# connection), points DISPLAY and a fresh, empty HOME at it, and stops it and removes the home
# on exit. SCREEN is WIDTHxHEIGHTxDEPTH.
private_xvfb() {
    local pid num
    exec 3< <(Xvfb -displayfd 1 -screen 0 "$1" -nolisten tcp -noreset 2>/dev/null & echo "pid $!")
    read -r _ pid <&3
    read -r num <&3
    bench_home=$(mktemp -d)
    # shellcheck disable=SC2064 # the values now, not at exit
    trap "kill $pid 2>/dev/null || true; rm -rf '$bench_home'" EXIT
    export DISPLAY=":$num" HOME="$bench_home" QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$bench_home/.config"
    unset WAYLAND_DISPLAY
}
