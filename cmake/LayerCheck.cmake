# SPDX-License-Identifier: GPL-3.0-or-later
# Fails the build when a source includes a layer above its own, or when game code includes SDL,
# Box2D or the NATS client directly. Run by the build (cmake -P) with SOURCE_DIR and STAMP set.
#
# The layers, from the bottom; a folder may include its own layer and the ones below it. Folders
# on one line share a layer and may include each other.
set(LAYERS
  "platform platform/sdl net"
  "battle/model"
  "game"
  "battle/rules"
  "battle/input"
  "battle/turns"
  "economy maps"
  "ai ai/veteran stats record"
  "online"
  "screens"
  "app"
  "driver"
  ".")

set(rank 0)
foreach(layer IN LISTS LAYERS)
  string(REPLACE " " ";" folders "${layer}")
  foreach(folder IN LISTS folders)
    set(RANK_${folder} ${rank})
  endforeach()
  math(EXPR rank "${rank} + 1")
endforeach()

set(PLATFORM_ONLY_HEADERS "^(SDL|box2d/|nats/)")

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}/src ${SOURCE_DIR}/src/*.h ${SOURCE_DIR}/src/*.cpp)
set(faults "")
foreach(source IN LISTS sources)
  get_filename_component(folder ${source} DIRECTORY)
  if(folder STREQUAL "")
    set(folder ".")
  endif()
  if(NOT DEFINED RANK_${folder})
    list(APPEND faults "src/${source}: the folder ${folder} belongs to no layer (add it to cmake/LayerCheck.cmake)")
    continue()
  endif()
  set(own ${RANK_${folder}})
  file(STRINGS ${SOURCE_DIR}/src/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*" "\\1" header "${line}")
    if(header MATCHES "${PLATFORM_ONLY_HEADERS}")
      if(NOT folder MATCHES "^(platform|net)")
        list(APPEND faults "src/${source}: includes <${header}>; only the platform and network layers may")
      endif()
      continue()
    endif()
    if(NOT line MATCHES "\"")
      continue()
    endif()
    get_filename_component(target ${header} DIRECTORY)
    if(target STREQUAL "" OR NOT DEFINED RANK_${target})
      continue()  # a generated file or a header of the same folder
    endif()
    if(RANK_${target} GREATER own)
      list(APPEND faults "src/${source}: includes ${header}, a layer above ${folder}")
    endif()
  endforeach()
endforeach()

if(faults)
  list(LENGTH faults count)
  string(REPLACE ";" "\n  " text "${faults}")
  message(FATAL_ERROR "Layer check: ${count} include(s) break the layers (see docs/ARCHITECTURE.md):\n  ${text}")
endif()
file(TOUCH ${STAMP})
