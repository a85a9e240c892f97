#!/usr/bin/env bash
# The installed libraries keep the ABI of the baseline in abi/, and the check sees a break
# (run by ctest after the build):
#   abi_tests.sh BUILD_DIR SOURCE_DIR LIBDIR
# installs BUILD_DIR into a clean temporary prefix and checks it, then builds and checks copies
# of the button library with planted changes.
# TAVRION_JOBS: how many processes it runs at once (default 2).
set -euo pipefail
build=$1 src=$2 libdir=$3
jobs=${TAVRION_JOBS:-2}
work=$(mktemp -d)
trap 'wait; rm -rf "$work"' EXIT
prefix=$work/prefix
include=$prefix/include/tavrion
fail() { echo "abi_tests: $*" >&2; exit 1; }
step() { echo "== $* (at ${SECONDS} s)"; }

step "install into a clean prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

step "no private part's header is installed"
if find "$include" -name '*_p.h' | grep .; then fail "private parts' headers are installed"; fi

step "the installed libraries against the baseline"
"$src/scripts/abi" check "$prefix/$libdir" "$include"

# run NAME COMMAND...: COMMAND in the background, at most $jobs at once, its output into
# NAME.out and its status into NAME.status.
run() {
  local name=$1
  shift
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  {
    status=0
    "$@" > "$work/$name.out" 2>&1 || status=$?
    echo "$status" > "$work/$name.status"
  } &
}
# expect NAME passes|fails TEXT...: what `run NAME` ran ended as said (a failed check ends with
# 1), and its output holds each TEXT.
expect() {
  local name=$1 outcome=$2 status text
  shift 2
  status=$(cat "$work/$name.status")
  sed 's/^/  /' "$work/$name.out"
  case $outcome in
    passes) [ "$status" -eq 0 ] || fail "$name: the check failed" ;;
    fails) [ "$status" -eq 1 ] || fail "$name: the check ended with status $status, not 1" ;;
  esac
  for text in "$@"; do
    grep -qF -- "$text" "$work/$name.out" || fail "$name: the check does not say '$text'"
  done
}

step "baselines that hold a symbol the navigator library lacks"
# gone_symbol NAME SYMBOL: checks the installed navigator against a copy of the baseline to
# which SYMBOL, a typeinfo, was added, as if the library had since lost it.
gone_symbol() {
  local name=$1 symbol=$2 fake=$work/baseline-$1
  mkdir -p "$fake"
  cp "$src/abi/tavrion.abignore" "$fake/"
  xz -dc "$src/abi/libtavrion_navigator.abi.xz" | awk -v symbol="$symbol" -v q="'" '
    { print }
    /<elf-variable-symbols>/ {
      print "    <elf-symbol name=" q symbol q " size=" q 16 q " type=" q "object-type" q " binding=" q "weak-binding" q \
            " visibility=" q "default-visibility" q " is-defined=" q "yes" q "/>"
      added = 1
    }
    END { if (!added) exit 1 }' | xz > "$fake/libtavrion_navigator.abi.xz" || fail "the navigator's baseline has no variable symbols"
  run "$name" env TAVRION_ABI_BASELINE="$fake" "$src/scripts/abi" check "$prefix/$libdir" "$include" navigator
}
# A nested type of the navigator's private part, and one of the installed class.
gone_symbol private_symbol_gone _ZTIN9navigator6Navrel7Private7PlantedE
gone_symbol public_symbol_gone _ZTIN9navigator6Navrel7PlantedE
wait
expect private_symbol_gone passes "libtavrion_navigator: as in the baseline"
expect public_symbol_gone fails "an ABI break that its soname libtavrion_navigator.so.1 does not announce" \
  "_ZTIN9navigator6Navrel7PlantedE"

step "copies of the button library with planted changes"
planted=$work/planted
# plant CASE SOVERSION: the button's sources in planted/CASE, to be changed there.
plant() {
  mkdir -p "$planted/$1/src"
  cp -r "$src/src/button" "$planted/$1/src/"
  rm "$planted/$1/src/button/CMakeLists.txt"
  echo "$2" > "$planted/$1/soversion"
}
# insert_after FILE LINE TEXT: TEXT on a line of its own after LINE, which FILE has exactly once.
insert_after() {
  local file=$1 line=$2 text=$3
  [ "$(grep -cxF -- "$line" "$file")" -eq 1 ] || fail "$file has no single line '$line' to plant after"
  awk -v line="$line" -v text="$text" '{ print } $0 == line { print text }' "$file" > "$file.new"
  mv "$file.new" "$file"
}
# delete_line FILE LINE: takes out LINE, which FILE has exactly once.
delete_line() {
  local file=$1 line=$2
  [ "$(grep -cxF -- "$line" "$file")" -eq 1 ] || fail "$file has no single line '$line' to take out"
  grep -vxF -- "$line" "$file" > "$file.new" || true
  mv "$file.new" "$file"
}
# rename_word OLD NEW FILE...: every whole word OLD in the FILEs becomes NEW; each FILE has it.
rename_word() {
  local old=$1 new=$2 file
  shift 2
  for file in "$@"; do
    grep -qw -- "$old" "$file" || fail "$file has no '$old' to rename"
    sed -i "s/\b$old\b/$new/g" "$file"
  done
}
button=src/button

# A data member added to the installed class.
plant public_member 1
insert_after "$planted/public_member/$button/ax_button.h" "    std::unique_ptr<Private> d;" "    int planted_ = 0;"
# The same, with the soname bumped: the same compiled sources, linked again.
mkdir -p "$planted/announced"
echo 2 > "$planted/announced/soversion"
echo public_member > "$planted/announced/sources"
# A published method taken out of the class.
plant removed_function 1
delete_line "$planted/removed_function/$button/ax_button.h" "    Q_INVOKABLE void ShowAbout();"
delete_line "$planted/removed_function/$button/ax_button.cpp" "void axButton::ShowAbout() { support::showAbout(this); }"
# What the private part is for: a member and a routine added to it, a routine of it renamed
# (one symbol gone, another come); and a function added.
plant private_part 1
insert_after "$planted/private_part/$button/ax_button_p.h" "    axButton* const q;" $'    int planted_ = 0;\n    int plantedHelper() const;'
insert_after "$planted/private_part/$button/ax_button.h" "    Q_INVOKABLE void ShowAbout();" "    int plantedAddition() const;"
cat >> "$planted/private_part/$button/ax_button.cpp" <<'CPP'
int button::axButton::Private::plantedHelper() const { return planted_; }
int button::axButton::plantedAddition() const { return d->plantedHelper(); }
CPP
rename_word EndHover EndHoverPlanted "$planted/private_part/$button/ax_button_p.h" "$planted/private_part/$button/ax_button.cpp"
# A function kept out of the exports: the private part's copy (whose own changes pass), linked so.
mkdir -p "$planted/hidden_function"
echo 1 > "$planted/hidden_function/soversion"
echo private_part > "$planted/hidden_function/sources"
echo '{ global: *; local: _ZN6button8axButton7RefreshEv; };' > "$planted/hidden_function/exports.map"

cmake -S "$src/tests/package/abi" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_PREFIX_PATH="$prefix" -DPLANTED="$planted" > "$work/log" 2>&1 || { cat "$work/log"; fail "configuring the copies failed"; }
cmake --build "$work/build" -j "$jobs" > "$work/log" 2>&1 || { cat "$work/log"; fail "building the copies failed"; }

for case in public_member announced removed_function hidden_function private_part; do
  run "$case" "$src/scripts/abi" check "$work/build/$case" "$include" button
done
wait
expect public_member fails "an ABI break that its soname libtavrion_button.so.1 does not announce" \
  "'int planted_'" "type size changed"
# abidiff names a removed function by its declaration, or by its symbol alone where abidw found
# no declaration for that symbol in the debug information (as for ShowAbout today).
expect removed_function fails "an ABI break that its soname libtavrion_button.so.1 does not announce" \
  "1 Removed function" "ShowAbout"
expect hidden_function fails "an ABI break that its soname libtavrion_button.so.1 does not announce" \
  "1 Removed function symbol" "_ZN6button8axButton7RefreshEv"
expect announced passes "changed, as its soname libtavrion_button.so.2 announces"
expect private_part passes "additions only" "button::axButton::plantedAddition()"
if grep -q "plantedHelper\|planted_\|EndHover" "$work/private_part.out"; then fail "private_part: the private part's change is reported"; fi
echo "abi_tests: all checks passed"
