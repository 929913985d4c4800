#!/usr/bin/env bash
# What `cmake --install` puts where, and that the desktop entry, the metainfo
# and the manual pages pass their validators.
#   installed_files_test.sh BUILD_DIR APP_ID VERSION ICONS(ON|OFF) ICON_SIZES...
set -euo pipefail
build=$(realpath "$1") id=$2 version=$3 icons=$4
shift 4
sizes=("$@")
for tool in desktop-file-validate appstreamcli man file; do
  command -v "$tool" >/dev/null || { echo "FAIL: missing $tool (scripts/setup test installs it)"; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "FAIL: $*"; status=1; }

root="$work/root"
DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null
find "$root" -type f -printf '%P\n' | sort >"$work/installed"
echo "installed:"
sed 's/^/  /' "$work/installed"

# Exactly these files: the data files as brax-mkdata writes them, nothing of
# the build's own (brax-mkdata, tests, saves).
mkdir "$work/data"
"$build/brax-mkdata" "$work/data" >/dev/null
{
  echo usr/bin/brax-script
  echo usr/games/brax
  echo "usr/share/applications/$id.desktop"
  echo "usr/share/metainfo/$id.metainfo.xml"
  printf 'usr/share/doc/brax-blackjack/%s\n' LICENSE copyright changelog.gz
  echo usr/share/man/man6/brax.6.gz
  echo usr/share/man/man1/brax-script.1.gz
  for f in "$work/data"/*; do echo "usr/share/games/brax-blackjack/$(basename "$f")"; done
  if [ "$icons" = ON ]; then
    for n in "${sizes[@]}"; do echo "usr/share/icons/hicolor/${n}x$n/apps/$id.png"; done
  fi
} | sort >"$work/expected"
diff -u "$work/expected" "$work/installed" || fail "the installed files differ from the expected ones"
for f in "$work/data"/*; do
  cmp -s "$f" "$root/usr/share/games/brax-blackjack/$(basename "$f")" ||
    fail "the installed $(basename "$f") is not what brax-mkdata writes"
done

# The desktop entry: valid, and naming what the package holds.
desktop="$root/usr/share/applications/$id.desktop"
out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate failed"
echo "desktop-file-validate: ${out:-no complaints}"
[ -z "$out" ] || fail "desktop-file-validate complained"
entry() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(entry Icon)" = "$id" ] || fail "the desktop entry's icon is $(entry Icon), not $id"
[ -x "$root/usr/games/$(entry Exec)" ] || fail "the desktop entry runs $(entry Exec), not in usr/games"
[ "$(entry StartupWMClass)" = brax ] || fail "StartupWMClass is '$(entry StartupWMClass)'"

# The metainfo: valid (errors and warnings fail; infos may stay), the
# project's version, and the desktop entry it launches.
metainfo="$root/usr/share/metainfo/$id.metainfo.xml"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate failed"
grep -q "<id>$id</id>" "$metainfo" || fail "the metainfo's id is not $id"
grep -q "<release version=\"$version\" date=\"[0-9]\{4\}-[0-9]\{2\}-[0-9]\{2\}\"" "$metainfo" ||
  fail "the metainfo's release is not $version"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
  fail "the metainfo launches no $id.desktop"

# The manual pages: no warnings from man (groff), the version, and the
# installed data folder of this prefix.
for page in man6/brax.6.gz man1/brax-script.1.gz; do
  path="$root/usr/share/man/$page"
  man --warnings -l -Z "$path" >/dev/null 2>"$work/man-warnings" || fail "man cannot format $page"
  if [ -s "$work/man-warnings" ]; then
    fail "man warns about $page:"
    cat "$work/man-warnings"
  fi
  gzip -lv "$path" >/dev/null
  [[ "$(file -b "$path")" == "gzip compressed data, max compression, from Unix"* ]] ||
    fail "$page is not compressed as gzip -9n: $(file -b "$path")"
  text=$(MANWIDTH=200 man -l "$path" 2>/dev/null)
  grep -q "brax-blackjack $version" <<<"$text" || fail "$page does not carry version $version"
  grep -q "/usr/share/games/brax-blackjack" <<<"$text" || fail "$page does not name the data folder"
done
echo "man --warnings: no warnings"

# The icons: PNG pictures of their folder's size.
if [ "$icons" = ON ]; then
  for n in "${sizes[@]}"; do
    png="$root/usr/share/icons/hicolor/${n}x$n/apps/$id.png"
    [[ "$(file -b "$png")" == "PNG image data, $n x $n,"* ]] ||
      fail "the ${n}x$n icon is $(file -b "$png")"
  done
fi

[ $status -eq 0 ] && echo "the installed files are as they should be"
exit $status
