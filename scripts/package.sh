#!/usr/bin/env bash
# Builds the Debian package build/kelvara_<version>_<arch>.deb from build/ and
# checks it: built twice from the same tree it is the same to the byte
# (SOURCE_DATE_EPOCH, the last commit's time), lintian --pedantic (no error or
# warning allowed), its AppStream metainfo valid, its programs
# unpacked into a throwaway root (libraries found, panel resource found), and
# that apt could install it with its dependencies on a fresh machine. Builds only the programs and their files
# when build/ does not hold them yet (the tests are not needed for it).
set -euo pipefail
cd "$(dirname "$0")/.."
export CCACHE_BASEDIR="$PWD"

for tool in dpkg-shlibdeps lintian help2man appstreamcli; do
  if ! command -v "$tool" >/dev/null; then
    echo "package.sh: $tool is missing (scripts/install-deps.sh installs it)" >&2
    exit 1
  fi
done

# Every time stamp in the package (the files' dates, the manual pages' date)
# is the last commit's, so the same commit gives the same bytes.
if [[ -z "${SOURCE_DATE_EPOCH:-}" ]]; then
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null || echo 0)
fi
export SOURCE_DATE_EPOCH

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target kelvara_install
rm -f build/kelvara_*.deb
(cd build && cpack -G DEB >/dev/null)
deb=$(ls build/kelvara_*.deb)
echo "== $deb"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

# Reproducible: a second package from the same tree is the same file.
mv "$deb" "$root/first.deb"
(cd build && cpack -G DEB >/dev/null)
if ! cmp -s "$root/first.deb" "$deb"; then
  echo "package.sh: two packages built from the same tree differ (not reproducible)" >&2
  if command -v diffoscope >/dev/null; then diffoscope "$root/first.deb" "$deb" >&2 || true; fi
  exit 1
fi
echo "reproducible: two builds give the same bytes ($(sha256sum "$deb" | cut -c1-16)...)"
dpkg-deb --field "$deb" Package Version Architecture Section Priority Depends Recommends
dpkg-deb --contents "$deb" | awk '{print $1, $6}'

# Lintian's errors and warnings fail the package; each informational or
# pedantic tag it still shows is overridden, with its reason, in
# packaging/lintian-overrides.
echo "== lintian --pedantic"
lintian --pedantic --display-info --fail-on error,warning "$deb"

# The package's own files, unpacked into a throwaway root: every library the
# programs need is found, and the stripped kelvara finds its panel resource.
dpkg-deb -x "$deb" "$root"
echo "== appstreamcli validate"
appstreamcli validate --no-net --pedantic "$root"/usr/share/metainfo/*.metainfo.xml
echo "== unpacked into $root"
for program in "$root"/usr/bin/*; do
  if ldd "$program" | grep "not found"; then
    echo "package.sh: $(basename "$program") lacks a library" >&2
    exit 1
  fi
done
found=$("$root/usr/bin/kelvara" --check-resource)
if [[ "$found" != "$root/usr/share/kelvara/Kelvara.uir" ]]; then
  echo "package.sh: the packaged kelvara loads '$found'" >&2
  exit 1
fi
echo "kelvara --check-resource: $found"

# What apt-get install would bring onto a fresh Debian machine: apt resolves
# the package against the archive's index as if nothing were installed (an
# empty package status). Needs the index (apt-get update) and nothing else.
if compgen -G "/var/lib/apt/lists/*_Packages*" >/dev/null; then
  echo "== apt-get install on a machine with nothing installed (simulated)"
  : >"$root/status"
  if ! apt-get -s -o Dir::State::status="$root/status" install "./$deb" >"$root/apt.txt" 2>&1; then
    cat "$root/apt.txt" >&2
    echo "package.sh: apt-get cannot install the package on a fresh machine" >&2
    exit 1
  fi
  echo "$(grep -c '^Inst' "$root/apt.txt") packages would be installed, kelvara among them"
else
  echo "== no apt index (apt-get update): the fresh-machine resolution is not checked"
fi
echo "package.sh: $deb is ready"
