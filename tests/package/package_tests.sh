#!/usr/bin/env bash
# The installed package as a user sees it (run by ctest after the build):
#   package_tests.sh BUILD_DIR SOURCE_DIR LIBDIR [DESIGNER_PLUGIN_DIR]
# installs BUILD_DIR into a clean temporary prefix and uses only what is there.
set -euo pipefail
build=$1 src=$2 libdir=$3 plugindir=${4:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
fail() { echo "package: $*" >&2; exit 1; }
step() { echo "== $*"; }

step "install into a clean prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
for lib in host gdi data report widgets support effects button navigator; do
  so=$prefix/$libdir/libtavrion_$lib.so
  [ -f "$so.1.0.0" ] && [ -L "$so.1" ] && [ -L "$so" ] || fail "libtavrion_$lib is not installed as .so -> .so.1 -> .so.1.0.0"
  soname=$(readelf -d "$so.1.0.0" | sed -n 's/.*SONAME.*\[\(.*\)\]/\1/p')
  [ "$soname" = "libtavrion_$lib.so.1" ] || fail "libtavrion_$lib has the soname '$soname'"
done
for f in bin/tavrion include/tavrion/navigator/navrel.h include/tavrion/button/ax_button.h \
         include/tavrion/platform/host/test_services.h include/tavrion/platform/data/data_control.h \
         "$libdir/cmake/Tavrion/TavrionConfig.cmake" "$libdir/cmake/Tavrion/TavrionConfigVersion.cmake" \
         "$libdir/pkgconfig/tavrion.pc"; do
  [ -e "$prefix/$f" ] || fail "$f is not installed"
done
if [ -n "$plugindir" ]; then
  [ -f "$prefix/$plugindir/libtavrion_qtdesigner_plugin.so" ] || fail "the Designer plugin is not in $plugindir"
fi
# What a packager looks for: the licence as the copyright file, the changelog of this version.
cmp -s "$src/LICENSE" "$prefix/share/doc/tavrion/copyright" || fail "share/doc/tavrion/copyright is not the licence"
version=$("$prefix/bin/tavrion" --version)
latest=$(gzip -dc "$prefix/share/doc/tavrion/changelog.gz" | head -n 1)
[ "${latest%%)*}" = "tavrion (${version#tavrion }" ] || fail "the changelog begins '$latest', the program says '$version'"
# Nothing of the tests: no test programs, no GoogleTest, no private Qt headers.
stray=$(cd "$prefix" && find . -type f | grep -Ei 'test|gtest|gmock|_p\.h$' | grep -v '^./include/tavrion/platform/host/test_services.h$' || true)
[ -z "$stray" ] || fail "installed, but not for users: $stray"

step "every installed header compiles from the prefix alone"
export PKG_CONFIG_PATH=$prefix/$libdir/pkgconfig
(cd "$prefix/include" && find tavrion -name '*.h' | sort | sed 's/.*/#include <&>/') > "$work/headers.cpp"
c++ -std=c++20 -fsyntax-only $(pkg-config --cflags tavrion) "$work/headers.cpp"

step "an outside CMake project finds the package and builds examples/cpp"
quietly() { "$@" >"$work/log" 2>&1 || { cat "$work/log"; fail "$* failed"; }; }
quietly cmake -S "$src/tests/package/consumer" -B "$work/consumer" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_PREFIX_PATH="$prefix" -DTAVRION_SOURCE_DIR="$src"
found=$(sed -n 's/^Tavrion_DIR:PATH=//p' "$work/consumer/CMakeCache.txt")
[ "$found" = "$prefix/$libdir/cmake/Tavrion" ] || fail "the outside project found Tavrion in '$found'"
quietly cmake --build "$work/consumer" -j "${TAVRION_JOBS:-2}"
cp "$src/examples/rubrica/rubrica.sqlite" "$work/"
# Its programs load the installed libraries, none of the build tree's.
if ldd "$work/consumer/contatti/contatti" | grep -F "$build/"; then fail "contatti loads libraries of the build tree"; fi

step "the examples run offscreen"
"$work/consumer/contatti_check" "$work/rubrica.sqlite" "$work/contatti.png"
cp "$src/examples/rubrica/rubrica.sqlite" "$work/rubrica-qt.sqlite"
"$work/consumer/qt_model_check" "$work/rubrica-qt.sqlite" "$work/qt-model.png"
[ -s "$work/qt-model.png" ] || fail "no picture of the qt-model window"
if ldd "$work/consumer/qt-model/qt_model" | grep -F "$build/"; then fail "qt_model loads libraries of the build tree"; fi
# The examples themselves keep running until they are closed.
for program in contatti/contatti qt-model/qt_model; do
  status=0
  timeout 3 "$work/consumer/$program" "$work/rubrica.sqlite" >/dev/null || status=$?
  [ "$status" -eq 124 ] || fail "$program ended with status $status before it was closed"
done

step "a form named by class: the registration call, or linking without --as-needed"
"$work/consumer/by_name_registered"
"$work/consumer/by_name_linked"

if [ -n "$plugindir" ]; then
  step "a .ui form through uic and through QUiLoader with the installed plugin"
  QT_PLUGIN_PATH=$prefix/${plugindir%/designer} "$work/consumer/ui_check" "$work"
fi

step "a one-file program built with the pkg-config flags"
c++ -std=c++20 "$src/tests/package/pc_check.cpp" $(pkg-config --cflags --libs tavrion) -o "$work/pc_check"
mkdir -p "$work/rubrica"
cp "$src/examples/rubrica/rubrica.form" "$src/examples/rubrica/rubrica.sqlite" "$work/rubrica/"
line=$(LD_LIBRARY_PATH=$(pkg-config --variable=libdir tavrion) "$work/pc_check" "$work/rubrica/rubrica.form")
[ "$line" = "Voce n° 1" ] || fail "pc_check printed '$line'"

step "the installed tavrion program runs a form"
"$prefix/bin/tavrion" run "$work/rubrica/rubrica.form" --screenshot "$work/rubrica.png"
[ -s "$work/rubrica.png" ] || fail "no screenshot"
step "added with add_subdirectory it builds just the libraries, without GoogleTest"
mkdir -p "$work/parent"
cat > "$work/parent/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(parent LANGUAGES CXX)
add_subdirectory("$src" tavrion)
add_executable(pc_check "$src/tests/package/pc_check.cpp")
target_link_libraries(pc_check PRIVATE Tavrion::Navigator)
CMAKE
quietly cmake -S "$work/parent" -B "$work/parent/build" -G Ninja -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON
ninja -C "$work/parent/build" -n > "$work/plan"
for built in libtavrion_navigator.so pc_check; do
  grep -q "Linking CXX .*$built" "$work/plan" || fail "as a subproject, $built is not built"
done
if grep -E "Linking CXX .*(_tests|tavrion_qtdesigner_plugin|tavrion_designer|tavrion_navigator_shots|tavrion_effects_sheet|contatti|qt_model|bin/tavrion|/tavrion$)" "$work/plan"; then
  fail "as a subproject, more than the libraries is built"
fi
echo "package: all checks passed"
