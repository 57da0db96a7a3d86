#!/usr/bin/env bash
# Exits 0 when this machine runs 32-bit x86 programs (the 32-bit Windows
# programs are then checked under a 32-bit Wine), 1 otherwise.
#
# The test needs no compiler and no 32-bit libraries: it writes the smallest
# static i386 ELF program by hand (one loadable segment whose code is
# "exit(42)" through the 32-bit system call gate, int 0x80) and runs it. Only a
# kernel that runs 32-bit code gives 42; one without it refuses to start the
# program ("Exec format error"), and so does a temporary folder mounted
# without exec rights, where the answer "no" is the safe one. Compiling with
# g++ -m32 would also need g++-multilib, which says nothing about the kernel.
set -u
dir=$(mktemp -d "${TMPDIR:-/tmp}/runs-32bit.XXXXXX" 2>/dev/null) || exit 1
trap 'rm -rf "$dir"' EXIT
elf_header='\177ELF\001\001\001\000\000\000\000\000\000\000\000\000'  # 32-bit, little-endian
elf_header+='\002\000\003\000\001\000\000\000'                        # executable, i386, version 1
elf_header+='\124\200\004\010\064\000\000\000\000\000\000\000'        # entry 0x08048054, program header at 52
elf_header+='\000\000\000\000\064\000\040\000\001\000\000\000\000\000\000\000'  # one 32-byte program header
program_header='\001\000\000\000\000\000\000\000'                     # loadable, from file offset 0
program_header+='\000\200\004\010\000\200\004\010'                    # at 0x08048000
program_header+='\140\000\000\000\140\000\000\000'                    # 96 bytes, the whole file
program_header+='\005\000\000\000\000\020\000\000'                    # readable and executable
code='\270\001\000\000\000\273\052\000\000\000\315\200'              # mov eax,1; mov ebx,42; int 0x80
printf '%b' "$elf_header$program_header$code" >"$dir/exit42"
chmod +x "$dir/exit42"
"$dir/exit42" 2>/dev/null
[ $? = 42 ]
