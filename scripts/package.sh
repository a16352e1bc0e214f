#!/usr/bin/env bash
# Builds the Debian package build/kelvara_<version>_<arch>.deb from build/ and
# checks it: lintian (no errors allowed; warnings are shown), and the files
# and dependencies the package holds. Builds only the programs and their files
# when build/ does not hold them yet (the tests are not needed for it).
set -euo pipefail
cd "$(dirname "$0")/.."
export CCACHE_BASEDIR="$PWD"

for tool in dpkg-shlibdeps lintian help2man; do
  if ! command -v "$tool" >/dev/null; then
    echo "package.sh: $tool is missing (scripts/install-deps.sh installs it)" >&2
    exit 1
  fi
done

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target kelvara_install
rm -f build/kelvara_*.deb
(cd build && cpack -G DEB >/dev/null)
deb=$(ls build/kelvara_*.deb)
echo "== $deb"
dpkg-deb --field "$deb" Package Version Architecture Section Priority Depends Recommends
dpkg-deb --contents "$deb" | awk '{print $1, $6}'

# Lintian's errors fail the package; its warnings are listed for the reader.
echo "== lintian"
lintian --fail-on error --display-level '>=warning' "$deb"
echo "package.sh: $deb is ready"
