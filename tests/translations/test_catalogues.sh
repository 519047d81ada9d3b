#!/usr/bin/env bash
# The translations keep up with the sources: lupdate, run on copies of the catalogues exactly as
# `update_translations` runs it, finds every text translated, none the sources no longer have,
# and nothing to change; each translation keeps its placeholders, spaces, mnemonics and
# ellipses (tests/tools/CatalogueCheck.cpp). The same holds for the GNOME Shell extension's
# gettext catalogues (po/), and the desktop entry and the AppStream metadata carry the name and
# summary in every shipped language.
#
# Environment (set by CTest): STAMPLET_SOURCE_DIR, STAMPLET_LUPDATE, STAMPLET_LUPDATE_SOURCES,
# STAMPLET_LUPDATE_OPTIONS (;-separated), STAMPLET_LANGUAGES (;-separated), STAMPLET_CATALOGUE_CHECK.
set -euo pipefail

source_dir=${STAMPLET_SOURCE_DIR:?}
IFS=';' read -r -a languages <<<"${STAMPLET_LANGUAGES:?}"
IFS=';' read -r -a lupdate_options <<<"${STAMPLET_LUPDATE_OPTIONS:?}"

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

work=$(mktemp -d "${TMPDIR:-/tmp}/stamplet-catalogues.XXXXXX")
trap 'rm -rf "$work"' EXIT

# ---- The program's catalogues
scratch=()
for language in "${languages[@]}"; do
    catalogue="$source_dir/translations/stamplet_$language.ts"
    [ -f "$catalogue" ] || {
        fail "no catalogue for $language: build the target update_translations, then translate it"
        continue
    }
    cp "$catalogue" "$work/"
    scratch+=("$work/stamplet_$language.ts")
done
if [ "${#scratch[@]}" -gt 0 ]; then
    # Without -no-obsolete, so that a text the sources dropped shows as vanished.
    "$STAMPLET_LUPDATE" "@$STAMPLET_LUPDATE_SOURCES" "${lupdate_options[@]}" -silent \
        -ts "${scratch[@]}" >"$work/lupdate.log" 2>&1 || {
        cat "$work/lupdate.log" >&2
        fail "lupdate failed"
    }
    if ! "$STAMPLET_CATALOGUE_CHECK" "${scratch[@]}" >"$work/check.log"; then
        sed "s|$work/|translations/|" "$work/check.log" >&2
        fail "the catalogues are behind the sources or unfinished (above); build the target" \
            "update_translations and translate what it marks unfinished"
    else
        for file in "${scratch[@]}"; do
            cmp -s "$file" "$source_dir/translations/$(basename "$file")" ||
                fail "translations/$(basename "$file") is not as update_translations writes it;" \
                    "build that target and commit the result"
        done
    fi
fi

# ---- The GNOME Shell extension's catalogues
extension_dir="$source_dir/data/gnome-shell-extension"
if command -v xgettext >/dev/null && command -v msgmerge >/dev/null; then
    xgettext --from-code=UTF-8 --language=JavaScript --force-po --omit-header \
        --keyword=_ --keyword=N_ --keyword=gettext --keyword=ngettext:1,2 \
        --keyword=pgettext:1c,2 --keyword=npgettext:1c,2,3 \
        -o "$work/extension.pot" "$extension_dir"/*.js
    for language in "${languages[@]}"; do
        po="$extension_dir/po/$language.po"
        [ -f "$po" ] || {
            fail "no data/gnome-shell-extension/po/$language.po (build the update_translations target)"
            continue
        }
        msgfmt --check --output-file=/dev/null "$po" || fail "po/$language.po does not compile"
        msgmerge --quiet --no-fuzzy-matching --output-file="$work/$language.po" "$po" \
            "$work/extension.pot"
        for kind in untranslated only-fuzzy only-obsolete; do
            left=$(msgattrib --"$kind" --no-wrap "$work/$language.po" | grep '^msgid "' |
                grep -v '^msgid ""$' || true)
            [ -z "$left" ] || fail "po/$language.po: $kind: $left"
        done
    done
else
    fail "xgettext and msgmerge (Debian's gettext) are missing: scripts/install-deps.sh"
fi

# ---- The desktop entry and the AppStream metadata
desktop="$source_dir/data/stamplet.desktop"
metainfo="$source_dir/data/stamplet.metainfo.xml"
for language in "${languages[@]}"; do
    for key in Name GenericName Comment Keywords; do
        grep -q "^$key\[$language\]=." "$desktop" || fail "stamplet.desktop has no ${key}[$language]"
    done
    for element in name summary; do
        grep -q "<$element xml:lang=\"$language\">[^<]" "$metainfo" ||
            fail "stamplet.metainfo.xml has no <$element xml:lang=\"$language\">"
    done
done

[ "$failures" -eq 0 ] || exit 1
echo "PASS"
