#!/usr/bin/env bash
# The Debian package that `make deb` built: named for the project's version, its files all
# under /usr, its dependencies found by dpkg-shlibdeps, its programs running from an
# extracted tree, its manual pages rendering, and lintian finding nothing to warn of.
#   deb_check.sh [DEB_BUILD_DIR]    (run from the source tree; default build-deb)
set -uo pipefail
deb_dir=${1:-build-deb}
version=$(sed -n 's/^project(lablox VERSION \([^ )]*\).*/\1/p' CMakeLists.txt)
arch=$(dpkg --print-architecture)
deb=$deb_dir/lablox_${version}_${arch}.deb
[[ -f $deb ]] || { echo "FAIL: no $deb (make deb builds it)"; exit 1; }
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

echo "== dpkg -c $deb"
listing=$(dpkg -c "$deb") || { echo "FAIL: dpkg -c"; exit 1; }
echo "$listing"
paths=$(awk '{print $6}' <<<"$listing")
outside=$(grep -vE '^\./(usr/.*)?$' <<<"$paths")
[[ -z $outside ]] || fail "files outside /usr: $outside"
for path in usr/bin/lablox usr/bin/lablox-render usr/share/man/man1/lablox.1.gz \
    usr/share/man/man1/lablox-render.1.gz usr/share/bash-completion/completions/lablox \
    usr/share/bash-completion/completions/lablox-render usr/share/doc/lablox/copyright \
    usr/share/doc/lablox/changelog.gz usr/share/doc/lablox/examples/RETADDRS.TXT; do
    grep -qx "\./$path" <<<"$paths" || fail "the package has no /$path"
done

echo "== control"
dpkg-deb -f "$deb" Package Version Architecture Depends
[[ $(dpkg-deb -f "$deb" Package) == lablox ]] || fail "the package is not named lablox"
[[ $(dpkg-deb -f "$deb" Version) == "$version" ]] || fail "the package's version is not $version"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libstdc++6 libtinfo6 libsdl2-2.0-0 libcairo2 libpng16-16 libcups2 libicu72; do
    [[ $depends == *"$library "* || $depends == *"$library," || $depends == *"$library" ]] ||
        fail "Depends has no $library: $depends"
done

echo "== the programs from dpkg -x"
dpkg -x "$deb" "$tree" || fail "dpkg -x"
got=$("$tree/usr/bin/lablox" --version)
echo "$got"
[[ $got == "lablox $version" ]] || fail "lablox --version says '$got'"
missing=$(ldd "$tree/usr/bin/lablox" "$tree/usr/bin/lablox-render" | grep 'not found')
[[ -z $missing ]] || fail "libraries not found: $missing"
printf 'LABLOX\r\n\f' >"$tree/one.prn"
got=$("$tree/usr/bin/lablox-render" "$tree/one.prn" "$tree/one.pdf")
[[ $got == "$tree/one.pdf: 1 label" && -s $tree/one.pdf ]] ||
    fail "lablox-render from the package printed '$got'"
for page in lablox lablox-render; do
    warnings=$(MANWIDTH=80 man --warnings -l "$tree/usr/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
    [[ -z $warnings ]] || fail "man -l $page.1.gz warns: $warnings"
done

echo "== lintian"
lintian --fail-on error,warning --info --display-experimental "$deb" 2>&1 |
    grep -v 'running with root privileges' | tee "$tree/lintian.log"
[[ ${PIPESTATUS[0]} -eq 0 ]] || fail "lintian: $(cat "$tree/lintian.log")"

if ((failures)); then
    echo "$failures package check(s) failed"
    exit 1
fi
echo "package: all checks pass"
