# Sourced first by the tests that need a D-Bus session bus, as a desktop
# session has one: re-runs the test inside a session bus of its own, keeping
# the bus daemon's own chatter out of the test's output.
if [ -z "${IN_DBUS_SESSION:-}" ]; then
    IN_DBUS_SESSION=1 exec dbus-run-session -- bash "$0" "$@" \
        2> >(grep -v -E 'fd limit|Activating service|Successfully activated|SpiRegistry|portal.IBus' >&2)
fi
