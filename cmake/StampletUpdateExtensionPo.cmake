# Refreshes the GNOME Shell extension's gettext catalogues from its sources (cmake -P; run by the
# update_translations target): the texts marked with _(), ngettext() and pgettext() in both
# parts of the extension (body.js and the heads and tails of its two forms), merged into data/gnome-shell-extension/po/<language>.po, new ones
# untranslated and those the sources dropped removed. A language without a file gets one.
#
#   -DSOURCE_DIR=<repository> -DWORK_DIR=<scratch folder> -DLANGUAGES=de;fr
foreach(tool xgettext msgmerge msgattrib msginit)
    find_program(STAMPLET_${tool} ${tool} REQUIRED)
endforeach()
set(extensions "${SOURCE_DIR}/data/gnome-shell-extension")
file(GLOB sources "${extensions}/*.js")
set(template "${WORK_DIR}/stamplet-pointer.pot")
file(MAKE_DIRECTORY "${WORK_DIR}")
execute_process(
    COMMAND "${STAMPLET_xgettext}" --from-code=UTF-8 --language=JavaScript --force-po
        --omit-header --no-location --keyword=_ --keyword=N_ --keyword=gettext
        --keyword=ngettext:1,2 --keyword=pgettext:1c,2 --keyword=npgettext:1c,2,3
        --add-comments=Translators: -o "${template}" ${sources}
    COMMAND_ERROR_IS_FATAL ANY)
foreach(language IN LISTS LANGUAGES)
    set(po "${extensions}/po/${language}.po")
    if(NOT EXISTS "${po}")
        # msginit knows each language's plural forms; the rest of its header is set here.
        file(WRITE "${WORK_DIR}/header.pot" "msgid \"\"\nmsgstr \"\"\n"
            "\"Project-Id-Version: stamplet-pointer\\n\"\n"
            "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
            "\"Content-Transfer-Encoding: 8bit\\n\"\n")
        execute_process(
            COMMAND "${STAMPLET_msginit}" --no-translator --locale=${language}
                --input=${WORK_DIR}/header.pot --output-file=${po}
            OUTPUT_QUIET ERROR_QUIET
            COMMAND_ERROR_IS_FATAL ANY)
    endif()
    execute_process(
        COMMAND "${STAMPLET_msgmerge}" --quiet --update --backup=none --no-fuzzy-matching
            "${po}" "${template}"
        COMMAND_ERROR_IS_FATAL ANY)
    execute_process(
        COMMAND "${STAMPLET_msgattrib}" --no-obsolete --output-file=${po} ${po}
        COMMAND_ERROR_IS_FATAL ANY)
endforeach()
