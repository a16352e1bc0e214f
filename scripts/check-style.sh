#!/usr/bin/env bash
# Fails, naming each file and the command that fixes it, when a C++ file is
# not in the house style (.clang-format) or any file breaks .editorconfig's
# rules: LF line ends, a final newline, no trailing blanks, no tabs.
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"
source scripts/style_files.sh
clang_format_program
status=0

while IFS= read -r f; do
  if ! "$CLANG_FORMAT" --dry-run --Werror "$f" >/dev/null 2>&1; then
    echo "Not in the house style: $f (fix with: scripts/format.sh)"
    status=1
  fi
done < <(git ls-files '*.cpp' '*.h')

# Byte-for-byte copies of what the program or the instrument writes are left as
# they are (.editorconfig says the same).
while IFS= read -r f; do
  [[ -f "$f" ]] || continue
  case "$f" in tests/golden/* | fuzz/corpus/* | *.svg) continue ;; esac
  problems=()
  grep -q $'\r' "$f" && problems+=("CR line ends")
  grep -q $'\t' "$f" && problems+=("tabs")
  grep -q '[[:blank:]]$' "$f" && problems+=("trailing blanks")
  [[ -s "$f" && -n "$(tail -c1 "$f")" ]] && problems+=("no final newline")
  if ((${#problems[@]})); then
    echo "Breaks .editorconfig: $f: ${problems[*]} (fix it in an editor that reads .editorconfig)"
    status=1
  fi
done < <(git ls-files)

exit "$status"
