# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the game needs, when some are missing. Sourced by ./play and
# ./run-tests: `need_packages build` or `need_packages test`.
BUILD_PACKAGES=(cmake ninja-build g++ pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libbox2d-dev
  libcairo2-dev libmp3lame-dev gettext libnats-dev fonts-crosextra-carlito fonts-allerta fonts-dejavu-core)
TEST_PACKAGES=(nats-server libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth desktop-file-utils appstream lintian)

need_packages() {
  local wanted=("${BUILD_PACKAGES[@]}")
  [ "${1:-build}" = test ] && wanted+=("${TEST_PACKAGES[@]}")
  local missing=()
  for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
      echo "These Debian packages are missing and there is no sudo to install them: ${missing[*]}" >&2
      return 1
    fi
    sudo=(sudo)
  fi
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
}

# Configures a build folder the first time; later runs re-use it and only re-apply the
# options given, so that a folder made before an option existed still gets it.
configure() {
  local dir=$1; shift
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S . -B "$dir" -G Ninja "$@"
  else
    cmake -S . -B "$dir" "$@" >/dev/null
  fi
}
