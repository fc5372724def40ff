# vesk_room(<folder> <target> [USES <room>...] [PRIVATE <library>...])
#
# Makes a folder of src/ one static library. USES names the rooms that it may include; scripts/check-includes reads
# these calls, so the build and the check cannot disagree.
function(vesk_room folder target)
  cmake_parse_arguments(PARSE_ARGV 2 ROOM "" "" "USES;PRIVATE")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  if(NOT sources)
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE ${ROOM_USES})
    return()
  endif()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${ROOM_USES} PRIVATE ${ROOM_PRIVATE})
endfunction()
