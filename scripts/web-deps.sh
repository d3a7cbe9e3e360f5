#!/usr/bin/env bash
# Everything the browser build and its test need, installed or built only when missing:
#  - Debian packages: emscripten, nodejs (when no node is on PATH), chromium, the DejaVu font;
#  - SDL2, SDL2_ttf, freetype and Bullet for WebAssembly, built from Debian's source packages with
#    emcmake into $WEB_BUILD/deps/prefix (emscripten's downloaded "ports" do not work offline).
# Each library is built once: a stamp file in $WEB_BUILD/deps marks it done.
# Runs apt-get as root, through sudo otherwise, and says clearly when neither is possible.
set -euo pipefail

root_dir="$(cd "$(dirname "$0")/.." && pwd)"
WEB_BUILD="${WEB_BUILD:-$root_dir/build-web}"
deps_dir="$WEB_BUILD/deps"
prefix="$deps_dir/prefix"
src_dir="$deps_dir/src"
jobs="${JOBS:-$(nproc)}"

as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    sudo "$@"
  else
    echo "web-deps: this step needs root or password-less sudo: $*" >&2
    exit 1
  fi
}

# --- Debian packages -------------------------------------------------------------------------
packages=(emscripten chromium fonts-dejavu-core dpkg-dev cmake make python3 xz-utils)
command -v node >/dev/null 2>&1 || packages+=(nodejs)
command -v npm >/dev/null 2>&1 || packages+=(npm)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "web-deps: installing ${missing[*]}"
  if [ "$(id -u)" -ne 0 ] && ! { command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; }; then
    echo "web-deps: these Debian packages are missing: ${missing[*]}" >&2
    echo "web-deps: installing them needs root or password-less sudo; run: sudo apt-get install ${missing[*]}" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  as_root apt-get update -qq
  as_root apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# --- Libraries from Debian's sources ---------------------------------------------------------
libs=(sdl2 freetype sdl2_ttf bullet)
all_built=1
for l in "${libs[@]}"; do [ -f "$deps_dir/$l.done" ] || all_built=0; done
if [ "$all_built" -eq 1 ]; then exit 0; fi

# Source entries: add deb-src beside each Debian entry that lacks one.
add_deb_src() {
  if apt-get source --print-uris -qq bullet >/dev/null 2>&1; then return 0; fi
  local out=/etc/apt/sources.list.d/spinfall-deb-src.sources tmp
  tmp="$(mktemp)"
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && [ "$f" != "$out" ] || continue
    # Each deb822 stanza naming a debian.org URI, copied with Types: deb-src.
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
         /URIs:[^\n]*debian\.org/ && /Types:[^\n]*deb/ {
           gsub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f" >>"$tmp"
  done
  if [ -f /etc/apt/sources.list ]; then
    grep -E '^deb [^#]*debian\.org' /etc/apt/sources.list | sed 's/^deb /deb-src /' \
      >"$tmp.list" || true
  fi
  echo "web-deps: adding deb-src entries for Debian's archive"
  [ -s "$tmp" ] && as_root cp "$tmp" "$out"
  [ -s "$tmp.list" ] && as_root cp "$tmp.list" /etc/apt/sources.list.d/spinfall-deb-src.list
  rm -f "$tmp" "$tmp.list"
  as_root apt-get update -qq
}

# Unpacked source tree of a Debian source package, fetched once into $src_dir.
fetch_source() {
  local pkg="$1" dir
  dir="$(find "$src_dir" -maxdepth 1 -mindepth 1 -type d -name "$pkg-[0-9]*" 2>/dev/null | head -n1)"
  if [ -z "$dir" ]; then
    (cd "$src_dir" && apt-get source -qq "$pkg" >&2)
    dir="$(find "$src_dir" -maxdepth 1 -mindepth 1 -type d -name "$pkg-[0-9]*" | head -n1)"
  fi
  [ -n "$dir" ] || { echo "web-deps: could not unpack the source of $pkg" >&2; exit 1; }
  echo "$dir"
}

# Node that is not Debian's does not see Debian's emscripten's node modules without this.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"

build_lib() {
  local name="$1" pkg="$2"; shift 2
  [ -f "$deps_dir/$name.done" ] && return 0
  local src; src="$(fetch_source "$pkg")"
  echo "web-deps: building $name from $(basename "$src")"
  rm -rf "$deps_dir/build-$name"
  emcmake cmake -S "$src" -B "$deps_dir/build-$name" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" "$@" >"$deps_dir/$name.log" 2>&1 ||
    { tail -n 40 "$deps_dir/$name.log" >&2; exit 1; }
  cmake --build "$deps_dir/build-$name" -j "$jobs" >>"$deps_dir/$name.log" 2>&1 &&
    cmake --install "$deps_dir/build-$name" >>"$deps_dir/$name.log" 2>&1 ||
    { tail -n 40 "$deps_dir/$name.log" >&2; exit 1; }
  touch "$deps_dir/$name.done"
}

mkdir -p "$src_dir" "$prefix"
add_deb_src

build_lib sdl2 libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_THREADS=OFF -DSDL_TEST=OFF
build_lib freetype freetype -DBUILD_SHARED_LIBS=OFF \
  -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
  -DFT_DISABLE_BROTLI=ON
build_lib sdl2_ttf libsdl2-ttf -DBUILD_SHARED_LIBS=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
  -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_INSTALL=ON -DSDL2_DIR="$prefix/lib/cmake/SDL2" \
  -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2" -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a"
build_lib bullet bullet -DBUILD_SHARED_LIBS=OFF -DUSE_DOUBLE_PRECISION=OFF \
  -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF \
  -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_BULLET3=OFF -DINSTALL_LIBS=ON \
  -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DBUILD_EGL=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF
echo "web-deps: libraries ready in $prefix"
