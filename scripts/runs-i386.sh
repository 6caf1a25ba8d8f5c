#!/usr/bin/env bash
# Can this machine's kernel run 32-bit x86 (i386) programs, as Wine's 32-bit
# side needs? Runs the smallest i386 Linux program there is, one that does
# nothing but exit with 42, and answers 0 when it did; otherwise 1, with the
# reason on one line of standard output. A kernel built without IA-32
# emulation, or started with ia32_emulation=0, refuses the program ("Exec
# format error"); so does an x86-64 kernel run under an emulator without it.
# Nothing is guessed from uname or the kernel's configuration.
set -u

# An emulator registered with the kernel for i386 programs (qemu-user through
# binfmt_misc) would run the probe too, but not Wine at a usable speed.
for entry in /proc/sys/fs/binfmt_misc/*; do
    [ -f "$entry" ] || continue
    if grep -qx enabled "$entry" 2>/dev/null && grep -q '^magic 7f454c460101010000000000000000000200030' "$entry" 2>/dev/null; then
        echo "i386 programs would run under the emulator $(sed -n 's/^interpreter //p' "$entry") ($entry), not natively"
        exit 1
    fi
done

dir=$(mktemp -d) || { echo "no temporary folder for the probe"; exit 1; }
trap 'rm -rf "$dir"' EXIT
# The ELF header (52 bytes), one loadable segment of the 96-byte file at
# 0x08048000 (32 bytes), and the code at 0x08048054:
# mov eax, 1 (exit); mov ebx, 42; int 0x80.
printf '%b' \
    '\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00' \
    '\x02\x00\x03\x00\x01\x00\x00\x00\x54\x80\x04\x08\x34\x00\x00\x00' \
    '\x00\x00\x00\x00\x00\x00\x00\x00\x34\x00\x20\x00\x01\x00\x00\x00' \
    '\x00\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\x80\x04\x08' \
    '\x00\x80\x04\x08\x60\x00\x00\x00\x60\x00\x00\x00\x05\x00\x00\x00' \
    '\x00\x10\x00\x00\xb8\x01\x00\x00\x00\xbb\x2a\x00\x00\x00\xcd\x80' >"$dir/probe"
chmod +x "$dir/probe"
status=0
output=$("$dir/probe" 2>&1) || status=$?
[ "$status" -eq 42 ] && exit 0
echo "a 32-bit x86 program ended with $status, not 42${output:+: ${output##*: }}"
exit 1
