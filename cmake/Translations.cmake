# SPDX-License-Identifier: GPL-3.0-or-later
# The game's texts in other languages: po/LANG.po, checked and compiled by msgfmt into
# BUILD/locale/LANG/LC_MESSAGES/tarvoss.mo, where the game in the build tree finds them, and
# installed under share/locale. The desktop entry and the metainfo take their translations
# from the same files.
find_program(TARVOSS_MSGFMT msgfmt REQUIRED)  # Debian package gettext
file(STRINGS ${CMAKE_SOURCE_DIR}/po/LINGUAS TARVOSS_LANGUAGES REGEX "^[a-z]")
set(TARVOSS_PO_DIR ${CMAKE_SOURCE_DIR}/po)
set(TARVOSS_LOCALE_DIR ${CMAKE_BINARY_DIR}/locale)

set(catalogues)
foreach(lang IN LISTS TARVOSS_LANGUAGES)
  set(mo ${TARVOSS_LOCALE_DIR}/${lang}/LC_MESSAGES/tarvoss.mo)
  add_custom_command(
    OUTPUT ${mo}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TARVOSS_LOCALE_DIR}/${lang}/LC_MESSAGES
    COMMAND ${TARVOSS_MSGFMT} --check -o ${mo} ${TARVOSS_PO_DIR}/${lang}.po
    DEPENDS ${TARVOSS_PO_DIR}/${lang}.po
    COMMENT "Compiling the ${lang} texts"
    VERBATIM)
  list(APPEND catalogues ${mo})
  # share/locale beside the game's own folder, whatever the GNU directory settings say: the game
  # looks for it there (tv::locateCatalogues).
  install(FILES ${mo} DESTINATION share/locale/${lang}/LC_MESSAGES)
endforeach()
add_custom_target(catalogues ALL DEPENDS ${catalogues})

# The desktop entry and the metainfo with every language's name, summary and description.
set(TARVOSS_PO_FILES)
foreach(lang IN LISTS TARVOSS_LANGUAGES)
  list(APPEND TARVOSS_PO_FILES ${TARVOSS_PO_DIR}/${lang}.po)
endforeach()
function(tarvoss_translated_file kind template output)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${TARVOSS_MSGFMT} --${kind} --template=${template} -d ${TARVOSS_PO_DIR} -o ${output}
    DEPENDS ${template} ${TARVOSS_PO_FILES} ${TARVOSS_PO_DIR}/LINGUAS
    COMMENT "Translating ${output}"
    VERBATIM)
endfunction()
