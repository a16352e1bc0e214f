# Shared by scripts/format.sh and scripts/check-style.sh: which clang-format
# formats the project. Its version is pinned, since each version lays some
# lines out differently.
clang_format_program() {
  CLANG_FORMAT=$(command -v clang-format-14 || true)
  if [[ -z "$CLANG_FORMAT" ]]; then
    echo "clang-format-14 is not installed: run scripts/install-deps.sh" >&2
    exit 1
  fi
}
