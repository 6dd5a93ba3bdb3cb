#!/bin/sh
# Builds the C and C++ libraries the WebAssembly build links (preset web), from Debian's own
# source packages, with Debian's emscripten. Each library is built once into a cache outside the
# build tree, in a folder named by the package's version and the compiler's version, so a second
# build finds it and an upgrade of either builds it again. A library is built in a temporary folder
# and renamed into place only when complete: a folder in the cache is a finished build.
#
# Prints the finished prefixes, one a line, on stdout (CMake reads them); progress goes to stderr.
# Anything missing stops it with one message naming what is missing and the command that installs
# it. The source packages come through a deb-src entry of our own (same archive as the machine's
# apt sources) whose lists live in the cache: the machine's apt setup is not touched.
#
#   CRUMBLE_WEB_CACHE  the cache (default ${XDG_CACHE_HOME:-~/.cache}/crumble/web)
#   CRUMBLE_WEB_JOBS   parallel compile jobs (default: the number of cores)
set -eu

# name, source package, binary package whose installed version is built (the native build's), and
# the recipe's revision: raise it when a build_* function below changes, and the cache builds that
# library again.
libraries="sdl2 libsdl2 libsdl2-dev 1
bullet bullet libbullet-dev 1
sqlite sqlite3 libsqlite3-dev 1
zlib zlib zlib1g-dev 1
imgui imgui libimgui-dev 1
mixer libsdl2-mixer libsdl2-mixer-dev 1
gtest googletest googletest 2
headers - - 1"
# The header-only libraries and stb, copied from the native packages (the same versions).
header_packages="libglm-dev nlohmann-json3-dev libtomlplusplus-dev libstb-dev"

cache="${CRUMBLE_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/crumble/web}"
say() { echo "web libraries: $*" >&2; }
fail() {
  echo "web libraries: $1" >&2
  [ -z "${2:-}" ] || echo "web libraries: install it with: $2" >&2
  exit 1
}

need_tool() {  # tool, package
  command -v "$1" >/dev/null 2>&1 || fail "missing $1 (package $2)" "sudo apt-get install $2  (or scripts/setup.sh --web)"
}
need_tool emcmake emscripten
need_tool emcc emscripten
need_tool wasm-opt binaryen
need_tool node nodejs
need_tool tclsh tcl
need_tool dpkg-source dpkg-dev
jobs="${CRUMBLE_WEB_JOBS:-$(nproc)}"
# Debian's emscripten finds its own node modules (acorn) where Debian's nodejs keeps them; another
# node build may not look there.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"

installed_version() {  # the source version of an installed package
  v=$(dpkg-query -W -f '${db:Status-Status} ${source:Version}' "$1" 2>/dev/null || true)
  case "$v" in installed\ *) echo "${v#installed }" ;; *) fail "missing package $1" "sudo apt-get install $1  (or scripts/setup.sh --web)" ;; esac
}
compiler=$(emcc --version | sed -n '1s/.* \([0-9][0-9.]*\) .*/\1/p')
[ -n "$compiler" ] || fail "cannot read emcc's version (emcc --version)" "sudo apt-get install --reinstall emscripten"
compiler="emscripten-$compiler-$(installed_version emscripten)"

# The flags every library is built with: the same floating-point rules as the game.
export CFLAGS="-O2 -ffp-contract=off"
export CXXFLAGS="-O2 -ffp-contract=off"

# --- source packages through a private deb-src entry ------------------------------------------
apt_dir="$cache/apt"
apt_opts() {
  echo "-o Dir::Etc::sourcelist=$apt_dir/sources.list -o Dir::Etc::sourceparts=$apt_dir/sources.d" \
       "-o Dir::State::Lists=$apt_dir/lists -o Dir::Cache=$apt_dir/cache -o APT::Sandbox::User=root"
}
# deb-src twins of the machine's Debian entries (one-line and deb822 forms); other vendors'
# entries carry no sources and are left out.
write_source_entries() {
  mkdir -p "$apt_dir/sources.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  : >"$apt_dir/sources.list"
  for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$list" ] || continue
    sed -n 's|^deb \(.*/debian[-a-z]*/\{0,1\} .*\)|deb-src \1|p' "$list" >>"$apt_dir/sources.list"
  done
  rm -f "$apt_dir/sources.d/"*.sources
  for parts in /etc/apt/sources.list.d/*.sources; do
    [ -f "$parts" ] || continue
    # One stanza a paragraph: keep those with a Debian archive URI, as deb-src.
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
         /URIs:[^\n]*\/debian(-[a-z]+)?\/?([ \n]|$)/ { sub(/Types:[^\n]*/, "Types: deb-src"); print }' \
      "$parts" >"$apt_dir/sources.d/$(basename "$parts")"
  done
}
sources_updated=""
fetch_source() {  # source package, version, target folder
  if [ -z "$sources_updated" ]; then
    write_source_entries
    say "reading the source package lists"
    # shellcheck disable=SC2046  # the options are words
    apt-get $(apt_opts) update >"$apt_dir/update.log" 2>&1 ||
      fail "cannot read the source package lists (see $apt_dir/update.log)" "a network connection to the machine's Debian archive"
    sources_updated=1
  fi
  rm -rf "$3" && mkdir -p "$3"
  say "fetching source package $1 $2"
  # shellcheck disable=SC2046
  (cd "$3" && apt-get $(apt_opts) source --download-only "$1=$2" >fetch.log 2>&1) ||
    fail "missing source package $1 $2 (see $3/fetch.log)" "a deb-src entry for the machine's Debian archive (this script writes its own) and network access"
  (cd "$3" && dpkg-source --no-check -x ./*.dsc tree >>fetch.log 2>&1) ||
    fail "cannot unpack source package $1 $2 (see $3/fetch.log)" "sudo apt-get install dpkg-dev"
}

# --- one recipe per library: $src is the unpacked tree, $out the prefix to fill -------------
emcmake_build() {  # source folder, cmake options...
  dir="$1"; shift
  emcmake cmake -S "$dir" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$out" -DCMAKE_INSTALL_LIBDIR=lib "$@" >>"$log" 2>&1 &&
    cmake --build "$work/build" -j "$jobs" >>"$log" 2>&1 &&
    cmake --install "$work/build" >>"$log" 2>&1
}
prefix_of() { grep "^$1 " "$work_prefixes" | cut -d' ' -f2; }

build_sdl2() {
  emcmake_build "$src" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
}
build_bullet() {
  emcmake_build "$src" -DBUILD_SHARED_LIBS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
    -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_BULLET3=OFF \
    -DBUILD_PYBULLET=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF -DINSTALL_LIBS=ON -DUSE_DOUBLE_PRECISION=OFF
}
build_sqlite() {  # the full tree makes the amalgamation with its own tools
  (cd "$src" && ./configure >>"$log" 2>&1 && make sqlite3.c >>"$log" 2>&1) || return 1
  mkdir -p "$out/lib" "$out/include"
  emcc $CFLAGS -c "$src/sqlite3.c" -o "$work/sqlite3.o" -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION >>"$log" 2>&1 &&
    emar rcs "$out/lib/libsqlite3.a" "$work/sqlite3.o" && cp "$src/sqlite3.h" "$src/sqlite3ext.h" "$out/include/"
}
build_zlib() {  # its C files; zconf.h says there is a unistd.h, as its configure would
  mkdir -p "$out/lib" "$out/include" "$work/o"
  sed -i 's|^#ifdef HAVE_UNISTD_H .*|#if 1|' "$src/zconf.h"
  for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees uncompr zutil; do
    emcc $CFLAGS -c "$src/$f.c" -o "$work/o/$f.o" >>"$log" 2>&1 || return 1
  done
  emar rcs "$out/lib/libz.a" "$work"/o/*.o && cp "$src/zlib.h" "$src/zconf.h" "$out/include/"
}
build_imgui() {  # the core and the SDL2 and OpenGL ES 3 (WebGL2) back ends
  sdl2=$(prefix_of sdl2)
  mkdir -p "$out/lib" "$out/include/imgui/backends" "$work/o"
  for f in imgui imgui_draw imgui_tables imgui_widgets imgui_demo backends/imgui_impl_sdl backends/imgui_impl_opengl3; do
    em++ $CXXFLAGS -DIMGUI_IMPL_OPENGL_ES3 -I"$src" -I"$sdl2/include/SDL2" -c "$src/$f.cpp" \
      -o "$work/o/$(basename "$f").o" >>"$log" 2>&1 || return 1
  done
  emar rcs "$out/lib/libimgui.a" "$work"/o/*.o &&
    cp "$src"/*.h "$out/include/imgui/" &&
    cp "$src"/backends/imgui_impl_sdl.h "$src"/backends/imgui_impl_opengl3*.h "$out/include/imgui/backends/"
}
build_mixer() {  # the game plays raw samples it synthesizes: no codec
  emcmake_build "$src" -DBUILD_SHARED_LIBS=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
    -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF \
    -DSDL2MIXER_WAVE=ON -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_INSTALL=ON \
    -DSDL2_DIR="$(prefix_of sdl2)/lib/cmake/SDL2" -DCMAKE_FIND_ROOT_PATH="$(prefix_of sdl2)"
}
build_gtest() {  # the installed source tree of the native package; the tests catch what the game throws
  CXXFLAGS="$CXXFLAGS -fwasm-exceptions" emcmake_build /usr/src/googletest -DBUILD_GMOCK=ON -Dgtest_disable_pthreads=ON
}
build_headers() {
  mkdir -p "$out/include/stb" "$out/lib"
  cp -r /usr/include/glm /usr/include/nlohmann /usr/include/toml++ "$out/include/"
  cp /usr/include/stb/stb_image.h /usr/include/stb/stb_image_write.h "$out/include/stb/"
  printf '#define STB_IMAGE_IMPLEMENTATION\n#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include "stb_image.h"\n#include "stb_image_write.h"\n' >"$work/stb.c"
  emcc $CFLAGS -I"$out/include/stb" -c "$work/stb.c" -o "$work/stb.o" >>"$log" 2>&1 &&
    emar rcs "$out/lib/libstb.a" "$work/stb.o"
}

# --- the list, in dependency order --------------------------------------------------------------
mkdir -p "$cache"
# One run at a time per cache: a second waits, then finds the libraries built.
exec 4>"$cache/.lock"
flock 4
work_prefixes="$cache/.prefixes.$$"
: >"$work_prefixes"
trap 'rm -f "$work_prefixes"' EXIT
# fd 3 carries the list: the builds' own tools may read stdin.
while read -r name package binary revision <&3; do
  if [ "$package" = "-" ]; then
    version=""
    for p in $header_packages; do version="$version-$(installed_version "$p")"; done
    version=${version#-}
  else
    version=$(installed_version "$binary")
  fi
  key=$(echo "$name-$version-$compiler-r$revision" | tr -c 'A-Za-z0-9.+_\n-' '_')
  out="$cache/$key"
  if [ ! -d "$out" ]; then
    rm -rf "$cache/.building-$key-"*  # what an interrupted run left
    work="$cache/.building-$key-$$"
    mkdir -p "$work"
    log="$work/build.log"
    src=""
    if [ "$package" != "-" ] && [ "$name" != gtest ]; then
      fetch_source "$package" "$version" "$work/source"
      src="$work/source/tree"
    fi
    final="$out"
    out="$work/prefix"
    say "building $name $version (log: $log)"
    "build_$name" || fail "the build of $name $version failed (log: $log)" \
      "sudo apt-get install cmake ninja-build emscripten  (then run this script again)"
    mv "$out" "$final"
    rm -rf "$work"
    out="$final"
    say "built $name into $out"
  fi
  echo "$name $out" >>"$work_prefixes"
done 3<<EOF
$libraries
EOF
cut -d' ' -f2 "$work_prefixes"
