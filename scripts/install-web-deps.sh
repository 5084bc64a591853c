#!/usr/bin/env bash
# Everything the browser build needs, from the Debian archive and npm, built once into a cache
# (DUSTRUN_WEB_CACHE, default ~/.cache/dustrun-web) and reused by later builds:
#   - emscripten, chromium and npm from Debian (installed through install-deps.sh);
#   - a writable emscripten cache (Debian's is frozen and read-only);
#   - the sources of SDL2, Bullet, Dear ImGui, kissfft and zlib from Debian's own source packages, fetched
#     through a private apt configuration that leaves the system's lists alone, and built with emcc;
#   - the header-only libraries from their Debian packages (apt-get download + dpkg -x);
#   - puppeteer-core from npm, which drives the system's chromium (no browser download).
# Prints the cache folder on its last line. Idempotent: each step leaves a stamp.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
bash "$here/install-deps.sh" emscripten chromium
command -v npm >/dev/null || bash "$here/install-deps.sh" npm  # node may come from elsewhere

cache=${DUSTRUN_WEB_CACHE:-$HOME/.cache/dustrun-web}
mkdir -p "$cache"
cache=$(cd "$cache" && pwd)
jobs=${JOBS:-$(nproc)}
log() { echo "install-web-deps: $*" >&2; }
stamp() { [ -e "$cache/stamps/$1" ]; }
mark() { mkdir -p "$cache/stamps" && touch "$cache/stamps/$1"; }

# emcc finds Debian's acorn through NODE_PATH (node may come from elsewhere).
export NODE_PATH=/usr/share/nodejs
if ! stamp emcache; then
  log "writable emscripten cache"
  rm -rf "$cache/emcache"
  mkdir -p "$cache/emcache" "$cache/emports"
  cp -r /usr/share/emscripten/cache/. "$cache/emcache/"
  mark emcache
fi
{ sed 's/^FROZEN_CACHE = True.*/FROZEN_CACHE = False/' /usr/share/emscripten/.emscripten; echo
  echo "CACHE = '$cache/emcache'"; echo "PORTS = '$cache/emports'"; } > "$cache/em-config"
export EM_CONFIG=$cache/em-config

apt_dir=$cache/apt
apt_opts=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt_dir/parts"
          -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache"
          -o Debug::NoLocking=1 -o APT::Sandbox::User="$(id -un)" -qq)
if ! stamp sources; then
  log "Debian sources of SDL2, Bullet, Dear ImGui and kissfft"
  mkdir -p "$apt_dir/parts" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/src"
  mirror=$(awk '/^URIs:/{print $2; exit}' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)
  mirror=${mirror:-http://deb.debian.org/debian}
  printf 'Types: deb deb-src\nURIs: %s\nSuites: bookworm\nComponents: main\nSigned-By: %s\n' \
    "$mirror" /usr/share/keyrings/debian-archive-keyring.gpg > "$apt_dir/parts/web.sources"
  apt-get "${apt_opts[@]}" update
  (cd "$apt_dir/src" && apt-get "${apt_opts[@]}" source --download-only bullet libsdl2 imgui kissfft &&
    for t in *.orig.tar.*; do tar xf "$t"; done)
  mark sources
fi
src=$apt_dir/src
sdl_src=$(ls -d "$src"/SDL2-2.* | head -1)
bullet_src=$(ls -d "$src"/bullet3-* | head -1)/src
imgui_src=$(ls -d "$src"/imgui-* | head -1)
kiss_src=$(ls -d "$src"/kissfft-* | head -1)

prefix=$cache/prefix
if ! stamp headers; then
  log "header-only libraries"
  mkdir -p "$cache/debs/root"
  (cd "$cache/debs" && apt-get "${apt_opts[@]}" download libstb-dev nlohmann-json3-dev libglm-dev \
    libcli11-dev && for d in *.deb; do dpkg -x "$d" root; done)
  mkdir -p "$prefix/include"
  cp -r "$cache/debs/root/usr/include/." "$prefix/include/"
  mark headers
fi

if ! stamp sdl2; then
  log "SDL2 (configuring takes a few minutes)"
  rm -rf "$cache/sdl2-build"
  mkdir -p "$cache/sdl2-build"
  (cd "$cache/sdl2-build" &&
    emcmake cmake "$sdl_src" -DCMAKE_BUILD_TYPE=Release -DSDL_SHARED=OFF -DSDL_STATIC=ON \
      -DSDL_TEST=OFF -DCMAKE_INSTALL_PREFIX="$prefix" >/dev/null &&
    make -j"$jobs" >/dev/null && make install >/dev/null)
  mark sdl2
fi

if ! stamp libs; then
  log "Bullet, Dear ImGui and kissfft"
  out=$cache/libs-build
  rm -rf "$out" && mkdir -p "$out" "$prefix/lib" "$prefix/include/bullet" "$prefix/include/imgui" \
    "$prefix/include/kissfft"
  for f in btLinearMathAll btBulletCollisionAll btBulletDynamicsAll; do
    em++ -O2 -I"$bullet_src" -c "$bullet_src/$f.cpp" -o "$out/$f.o" &
  done
  for f in imgui imgui_draw imgui_tables imgui_widgets; do
    em++ -O2 -I"$imgui_src" -c "$imgui_src/$f.cpp" -o "$out/$f.o" &
  done
  for f in kiss_fft kiss_fftr; do
    emcc -O2 -Dkiss_fft_scalar=float -I"$kiss_src" -c "$kiss_src/$f.c" -o "$out/$f.o" &
  done
  wait
  emar rcs "$prefix/lib/libbullet.a" "$out"/bt*.o
  emar rcs "$prefix/lib/libimgui.a" "$out"/imgui*.o
  emar rcs "$prefix/lib/libkissfft.a" "$out"/kiss*.o
  (cd "$bullet_src" && find . -name '*.h' -exec cp --parents {} "$prefix/include/bullet/" \;)
  cp "$imgui_src"/*.h "$prefix/include/imgui/"
  cp "$imgui_src"/backends/imgui_impl_{sdl,opengl3}.{h,cpp} "$prefix/include/imgui/"
  cp "$imgui_src"/backends/imgui_impl_opengl3_loader.h "$prefix/include/imgui/" 2>/dev/null || true
  cp "$kiss_src"/*.h "$prefix/include/kissfft/"
  mark libs
fi

if ! stamp zlib; then
  log "zlib"
  (cd "$apt_dir/src" && apt-get "${apt_opts[@]}" source --download-only zlib &&
    tar xf zlib_*.orig.tar.*)
  zlib_src=$(ls -d "$apt_dir/src"/zlib-1.* | head -1)
  out=$cache/zlib-build
  rm -rf "$out" && mkdir -p "$out"
  # The checksums and the (de)compressors; the gz* file layer is not needed.
  for f in adler32 crc32 deflate inflate inftrees inffast trees zutil compress uncompr; do
    emcc -O2 -c "$zlib_src/$f.c" -o "$out/$f.o" &
  done
  wait
  emar rcs "$prefix/lib/libz.a" "$out"/*.o
  cp "$zlib_src"/zlib.h "$zlib_src"/zconf.h "$prefix/include/"
  mark zlib
fi

if ! stamp npm; then
  log "puppeteer-core"
  mkdir -p "$cache/node"
  (cd "$cache/node" && [ -f package.json ] || echo '{"private": true}' > package.json)
  (cd "$cache/node" && PUPPETEER_SKIP_DOWNLOAD=1 npm install --no-audit --no-fund --silent \
    puppeteer-core@24 >/dev/null)
  mark npm
fi

echo "$cache"
