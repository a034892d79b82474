#!/bin/bash
# Source files and class definitions (`class X` / `struct X` with a body, not a forward
# declaration, not an enum class) in each layer of the game, for the notes.
#
#   scripts/count_code.sh [FOLDER...]      default: engine game hosts
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
[ $# -gt 0 ] || set -- engine game hosts
printf '%-8s %6s %6s %6s %8s %8s\n' folder files .cpp .h classes structs
for dir in "$@"; do
    mapfile -t files < <(git ls-files -- "$dir" | grep -E '\.(cpp|h)$')
    cpp=$(printf '%s\n' "${files[@]}" | grep -c '\.cpp$' || true)
    hdr=$(printf '%s\n' "${files[@]}" | grep -c '\.h$' || true)
    # A definition: the keyword opens the line (after a template head) and the line does not
    # end the statement there, as `class X;` does.
    defs() {
        grep -hE "^[[:space:]]*(template[[:space:]]*<[^>]*>[[:space:]]*)?$1[[:space:]]+[A-Za-z_][A-Za-z0-9_]*" "${files[@]}" |
            grep -vE ';[[:space:]]*(//.*)?$' | grep -c . || true
    }
    printf '%-8s %6d %6d %6d %8d %8d\n' "$dir" $((cpp + hdr)) "$cpp" "$hdr" "$(defs class)" "$(defs struct)"
done
