#!/usr/bin/env bash
# Formats every C++ file of the project in the house style (.clang-format).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/style_files.sh
clang_format_program
git ls-files '*.cpp' '*.h' | xargs "$CLANG_FORMAT" -i
