# SPDX-License-Identifier: GPL-3.0-or-later
# Run by CPack on the staged files of the .deb, before they are packed: Debian keeps games
# in /usr/games and their data in /usr/share/games, compresses manual pages and wants the
# copyright file and the changelog beside them. `cmake --install` into any other prefix keeps
# the plain bin/ and share/tarvoss/ layout; the game finds its data from either place.
file(GLOB_RECURSE staged_game LIST_DIRECTORIES false "${CPACK_TEMPORARY_DIRECTORY}/*/bin/tarvoss")
if(NOT staged_game)
  message(FATAL_ERROR "the staged package holds no bin/tarvoss under ${CPACK_TEMPORARY_DIRECTORY}")
endif()
list(GET staged_game 0 staged_game)
get_filename_component(usr "${staged_game}" DIRECTORY)
get_filename_component(usr "${usr}" DIRECTORY)

file(MAKE_DIRECTORY "${usr}/games" "${usr}/share/games")
file(RENAME "${usr}/bin/tarvoss" "${usr}/games/tarvoss")
file(REMOVE_RECURSE "${usr}/bin")
file(RENAME "${usr}/share/tarvoss" "${usr}/share/games/tarvoss")

# gzip -n: no name or time stamp inside, so that the package builds the same twice.
function(gzip_into source target)
  execute_process(COMMAND gzip -9nc "${source}" OUTPUT_FILE "${target}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip could not compress ${source}")
  endif()
endfunction()

set(man "${usr}/share/man/man6/tarvoss.6")
gzip_into("${man}" "${man}.gz")
file(REMOVE "${man}")

set(doc "${usr}/share/doc/tarvoss")
file(MAKE_DIRECTORY "${doc}")
file(COPY "${CPACK_TARVOSS_DEBIAN_DIR}/copyright" DESTINATION "${doc}")
# The version has no Debian revision: a native package, whose changelog is changelog.gz.
gzip_into("${CPACK_TARVOSS_DEBIAN_DIR}/changelog" "${doc}/changelog.gz")
