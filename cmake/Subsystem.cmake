# orvex_library(NAME FOLDERS DIR... [LINKS LIB...])
# One static library made of whole source folders: every .cpp directly in
# each of its folders belongs to it. Sources are found by glob so that a new
# file needs no edit here; a new folder is named here and in
# .ci/check-layering.
function(orvex_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "FOLDERS;LINKS")
  set(sources)
  foreach(dir ${arg_FOLDERS})
    file(GLOB folder_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${folder_sources})
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${arg_LINKS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${arg_LINKS})
  endif()
endfunction()

# orvex_subsystem(NAME DIR [DEPS ...]): the library of one source folder.
function(orvex_subsystem name dir)
  orvex_library(${name} FOLDERS ${dir} LINKS ${ARGN})
endfunction()
