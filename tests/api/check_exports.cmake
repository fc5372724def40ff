# cmake -DNM=<nm> -DLIBRARY=<libvesk.so> -DHEADER=<vesk.h> -P check_exports.cmake
#
# The library defines the eighteen functions that the header declares, and no other symbol.

file(READ ${HEADER} header)
string(REGEX MATCHALL "VESK_API [A-Za-z]+ vesk_[a-z_]+" declared "${header}")
list(TRANSFORM declared REPLACE "^.* " "")
list(SORT declared)

execute_process(COMMAND ${NM} --dynamic --defined-only ${LIBRARY} OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "[^\n]+" exported "${symbols}")
list(TRANSFORM exported REPLACE "^.* " "")
list(SORT exported)

list(LENGTH exported count)
if(NOT exported STREQUAL declared OR NOT count EQUAL 18)
  message(FATAL_ERROR "${count} symbols are exported: ${exported}\nThe header declares: ${declared}")
endif()
