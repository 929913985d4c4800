#!/usr/bin/env bash
# The Debian package that cpack makes: its fields, where its files are, and
# no error from lintian (its warnings are printed).
#   package_test.sh BUILD_DIR VERSION
set -euo pipefail
build=$(realpath "$1") version=$2
for tool in cpack lintian dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || { echo "FAIL: missing $tool (scripts/setup test installs it)"; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "FAIL: $*"; status=1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; echo "FAIL: cpack"; exit 1; }
deb="$work/brax-blackjack_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { ls "$work"; echo "FAIL: no $deb"; exit 1; }

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Version)" = "$version" ] || fail "Version is $(field Version)"
[ "$(field Section)" = games ] || fail "Section is $(field Section)"
grep -q "libsdl2-2.0-0" <<<"$(field Depends)" || fail "Depends lacks SDL2: $(field Depends)"
grep -q "libpng16-16" <<<"$(field Depends)" || fail "Depends lacks libpng: $(field Depends)"
echo "Depends: $(field Depends)"

dpkg-deb -c "$deb" >"$work/contents"
for path in ./usr/games/brax ./usr/bin/brax-script ./usr/share/doc/brax-blackjack/copyright \
            ./usr/share/doc/brax-blackjack/changelog.gz ./usr/share/man/man6/brax.6.gz \
            ./usr/share/games/brax-blackjack/Warning.grf; do
  grep -q " $path\$" "$work/contents" || fail "the package lacks $path"
done
if grep -v " root/root " "$work/contents"; then fail "files not owned by root"; fi

# lintian exits non-zero on an error; every tag it gives is shown.
lintian_status=0
lintian --info "$deb" >"$work/lintian" 2>&1 || lintian_status=$?
grep -v "running with root privileges" "$work/lintian" || true
if [ $lintian_status -ne 0 ] || grep -q "^E: " "$work/lintian"; then fail "lintian reports errors"; fi

[ $status -eq 0 ] && echo "the package is as it should be"
exit $status
