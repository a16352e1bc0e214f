#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing kelvara need,
# skipping those already installed. Safe to run again.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-serialport-dev libgl1-mesa-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth
  poppler-utils
  libfftw3-dev libnetcdf-dev
  locales
  python3-xarray python3-netcdf4
  libudunits2-dev udunits-bin
  help2man dpkg-dev file lintian
  jq appstream bash-completion
  clang-format-14
)
# poppler-utils: the print tests read the PDFs they print with pdfinfo,
# pdftotext and pdftoppm. FFTW3 and netCDF: the wave analysis; xarray and
# netCDF4 for Python (with pandas): its tests open the exported files as users
# do; udunits2: the analysis tests check that every unit the NetCDF export
# writes is one a reader's units library understands. locales: the tests read and write the instrument's numbers under a
# decimal-comma locale (de_DE.UTF-8, generated below when missing). help2man:
# the manual pages, made from each program's --help at build time. dpkg-dev
# (dpkg-shlibdeps), file and lintian: scripts/package.sh, which CI runs, computes
# the package's dependencies from its programs' libraries and checks it.
# jq, appstream (appstreamcli) and bash-completion: the kelvara-cli tests read
# info --json with jq and load the shell completion; scripts/package.sh
# validates the AppStream metainfo. clang-format-14: the style check
# (scripts/check-style.sh), pinned to one version.
# Extra tools for looking at the program and for fuzzing, asked for by name
# (linux-perf: where the processor time goes, docs/PERFORMANCE.md):
#   scripts/install-deps.sh --extras
if [[ "${1:-}" == "--extras" ]]; then
  packages+=(imagemagick clang-14 libclang-rt-14-dev linux-perf)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  sudo=""
  if [[ $(id -u) -ne 0 ]]; then sudo="sudo"; fi
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# A locale with a decimal comma for the number tests; generated only once.
if ! locale -a 2>/dev/null | grep -qix 'de_DE.utf-\?8'; then
  sudo=""
  if [[ $(id -u) -ne 0 ]]; then sudo="sudo"; fi
  echo "Generating the locale de_DE.UTF-8"
  $sudo localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi
