# One helper makes each source folder a small library with the project's
# warnings and sanitizer options.

function(brax_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow)
  if(BRAX_FUZZ)
    # Coverage for the fuzzer in every library; the targets add the fuzzer itself.
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link,address,undefined
                                             -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  elseif(BRAX_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer
                                             -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  elseif(BRAX_WEB)
    # ProgramEnd unwinds to main as an exception; emscripten drops them unless asked.
    target_compile_options(${target} PRIVATE -fexceptions)
    target_link_options(${target} PRIVATE -fexceptions)
  elseif(NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
    # What Debian asks of a packaged program: checked buffer functions and
    # relocations fixed before the program runs.
    target_compile_definitions(${target} PRIVATE _FORTIFY_SOURCE=2)
    target_link_options(${target} PRIVATE -Wl,-z,relro,-z,now)
  endif()
endfunction()

# The game's own sources also write out every narrowing conversion. g++'s
# -Wconversion only: clang's also flags every change of signedness (an int
# index into a vector), which is noise in this code.
function(brax_source_options target)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wconversion)
  endif()
endfunction()

# brax_library(NAME folder [ONLY file.cpp ...] [EXCLUDE file.cpp ...] DEPS ...):
# every .cpp directly in the folder, or just those named after ONLY.
function(brax_library name folder)
  cmake_parse_arguments(ARG "" "" "DEPS;ONLY;EXCLUDE" ${ARGN})
  if(ARG_ONLY)
    list(TRANSFORM ARG_ONLY PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/ OUTPUT_VARIABLE sources)
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  endif()
  foreach(excluded IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/${excluded})
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  brax_options(${name})
  brax_source_options(${name})
endfunction()

# brax_program(NAME source DEPS ...)
function(brax_program name source)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  brax_options(${name})
  brax_source_options(${name})
endfunction()
