#!/usr/bin/env bash
# `cmake --install` into an empty folder: exactly the files LABLOX installs, the programs
# run from there, the manual pages render without a warning and document every option
# --help lists, the completion offers each of them, and `make uninstall` takes it all away.
#   install_test.sh SOURCE_DIR BUILD_DIR VERSION
set -uo pipefail
source_dir=$1 build_dir=$2 version=$3
stage=$(mktemp -d)
errors=$(mktemp)
trap 'rm -rf "$stage" "$errors"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

DESTDIR=$stage cmake --install "$build_dir" --prefix /usr >"$errors" 2>&1 ||
    { cat "$errors"; echo "FAIL: cmake --install"; exit 1; }
root=$stage/usr

expected='bin/lablox
bin/lablox-render
share/bash-completion/completions/lablox
share/bash-completion/completions/lablox-render
share/doc/lablox/README.md
share/doc/lablox/examples/RETADDRS.TXT
share/man/man1/lablox-render.1
share/man/man1/lablox.1'
listing=$(cd "$stage" && find . ! -type d | sed 's|^\./||' | sort)
[[ $listing == "$(sed 's|^|usr/|' <<<"$expected")" ]] ||
    fail "installed files differ from the expected ones:$(diff <(sed 's|^|usr/|' <<<"$expected") <(echo "$listing"))"

# The programs, as installed.
for program in lablox lablox-render; do
    [[ -x $root/bin/$program ]] || fail "$program is not executable"
done
got=$("$root/bin/lablox" --version) || fail "lablox --version failed"
[[ $got == "lablox $version" ]] || fail "lablox --version says '$got', not 'lablox $version'"
"$root/bin/lablox-render" --help >/dev/null || fail "lablox-render --help failed"

# The package's version is the project's.
changelog_version=$(sed -n '1s/^lablox (\([^)]*\)).*/\1/p' "$source_dir/debian/changelog")
[[ $changelog_version == "$version" ]] ||
    fail "debian/changelog is at '$changelog_version', the project at '$version'"

# What comes from the tree unchanged.
cmp -s "$root/share/doc/lablox/examples/RETADDRS.TXT" "$source_dir/demo/RETADDRS.TXT" ||
    fail "the installed RETADDRS.TXT is not demo/RETADDRS.TXT"
for command in lablox lablox-render; do
    cmp -s "$root/share/bash-completion/completions/$command" "$source_dir/completion/lablox.bash" ||
        fail "the completion for $command is not completion/lablox.bash"
done

# The manual pages: no groff warning, the version in the footer, every option of --help.
for page in lablox lablox-render; do
    file=$root/share/man/man1/$page.1
    warnings=$(groff -ww -z -t -man -Tutf8 "$file" 2>&1)
    [[ -z $warnings ]] || fail "$page.1 renders with warnings: $warnings"
    text=$(MANWIDTH=80 man --warnings -l "$file" 2>"$errors" | col -b)
    [[ -s $errors ]] && fail "man -l $page.1 warns: $(cat "$errors")"
    grep -q "^NAME" <<<"$text" || fail "$page.1 has no NAME section"
    grep -q "LABLOX $version" <<<"$text" || fail "$page.1 does not say version $version"
    # An option is documented where OPTIONS has it as a term ("--dpi N", "--help, -h").
    options=$(sed -n '/^OPTIONS/,/^[A-Z]/p' <<<"$text")
    help=$("$root/bin/$page" --help)
    for option in $(grep -oE -- '--[a-z][a-z0-9-]*' <<<"$help" | sort -u); do
        grep -qE -- "^       ([^ ].*, )?$option( |,|$)" <<<"$options" ||
            fail "$page.1 does not document $option, which --help lists"
    done
done

# The installed completion offers every option --help lists.
offered=$(bash -c '
    source "$1"
    compopt() { :; }
    COMP_LINE="lablox --" COMP_POINT=9 COMP_WORDBREAKS=$'"' \t\n=:'"'
    _lablox
    printf "%s\n" "${COMPREPLY[@]}"' sh "$root/share/bash-completion/completions/lablox")
for option in $("$root/bin/lablox" --help | grep -oE -- '--[a-z][a-z0-9-]*' | sort -u); do
    grep -qx -- "$option" <<<"$offered" || fail "the completion does not offer $option"
done

# make uninstall with the same PREFIX and DESTDIR leaves only the shared folders, empty.
make -s -C "$source_dir" uninstall BUILD="$build_dir" PREFIX=/usr DESTDIR="$stage" >/dev/null ||
    fail "make uninstall failed"
left=$(cd "$stage" && find . ! -type d -o -type d -path '*lablox*' | sort)
[[ -z $left ]] || fail "make uninstall left: $left"
[[ -d $root/share/man/man1 ]] || fail "make uninstall removed a folder it does not own"

if ((failures)); then
    echo "$failures install check(s) failed"
    exit 1
fi
echo "install: all checks pass"
