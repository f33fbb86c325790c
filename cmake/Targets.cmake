# Helpers that turn the source folders into library targets.
#
# Every game folder is one static library named ov_<folder>; its sources are
# the .cpp files in the folder, except the program shell's, which form ov_shell.
# The subsystems call each other in cycles, so
# everything that links the game links the group ov_game, which rescans the
# archives until every symbol is found.

set(OV_GAME_LIBS "")

# The program shell's files of Game/, as the layer table lists them (rows
# "layer shell PATH..."). They form ov_shell; their folders' libraries leave
# them out.
file(STRINGS ${PROJECT_SOURCE_DIR}/layers.txt shell_rows REGEX "^layer +shell ")
set(OV_SHELL_SOURCES "")
foreach(row IN LISTS shell_rows)
  string(REGEX REPLACE "#.*" "" row "${row}")
  string(REGEX REPLACE "^layer +shell +" "" row "${row}")
  separate_arguments(paths UNIX_COMMAND "${row}")
  foreach(path IN LISTS paths)
    if(path MATCHES "^Game/.*\\.cpp$")
      list(APPEND OV_SHELL_SOURCES ${PROJECT_SOURCE_DIR}/${path})
    endif()
  endforeach()
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/layers.txt)

# Include roots: "core/memory.h" style names come from Game/, the platform
# layer and the service library from the top of the tree.
add_library(ov_includes INTERFACE)
target_include_directories(ov_includes INTERFACE
  ${PROJECT_SOURCE_DIR}/Game ${PROJECT_SOURCE_DIR})

function(ov_add_game_folders)
  foreach(folder IN LISTS ARGN)
    file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/Game/${folder}/*.cpp)
    if(sources AND OV_SHELL_SOURCES)
      list(REMOVE_ITEM sources ${OV_SHELL_SOURCES})
    endif()
    if(sources)
      add_library(ov_${folder} STATIC ${sources})
      target_link_libraries(ov_${folder} PUBLIC ov_includes Threads::Threads)
      list(APPEND OV_GAME_LIBS ov_${folder})
    endif()
  endforeach()
  set(OV_GAME_LIBS ${OV_GAME_LIBS} PARENT_SCOPE)
endfunction()

# ov_shell: the program shell, above every other library.
function(ov_add_shell)
  add_library(ov_shell STATIC ${OV_SHELL_SOURCES})
  target_link_libraries(ov_shell PUBLIC ov_includes Threads::Threads)
  list(APPEND OV_GAME_LIBS ov_shell)
  set(OV_GAME_LIBS ${OV_GAME_LIBS} PARENT_SCOPE)
endfunction()

function(ov_add_recursive_library name folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC ov_includes Threads::Threads)
    list(APPEND OV_GAME_LIBS ${name})
  endif()
  set(OV_GAME_LIBS ${OV_GAME_LIBS} PARENT_SCOPE)
endfunction()

# ov_game: every game library plus the platform layer, linked as one group.
function(ov_link_everything)
  add_library(ov_game INTERFACE)
  set(group ${OV_GAME_LIBS})
  if(TARGET ov_platform)
    list(APPEND group ov_platform)
  endif()
  list(JOIN group "," joined)
  target_link_libraries(ov_game INTERFACE ov_includes "$<LINK_GROUP:RESCAN,${joined}>"
    Threads::Threads ${CMAKE_DL_LIBS})
endfunction()
