# Settings of the browser build, made before the modules are defined.
#
# The browser build runs nothing it compiles: the font generator and the sample generator are
# built and run by a native build of this project in a sub-folder, with the host's compiler.
include(ExternalProject)
# The import's libraries are C.
enable_language(C)

# The program's exceptions (the end of a run, a run-time error) work across the browser's
# event loop only with Emscripten's JavaScript-based exception handling.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Its C++ library lacks the reading of doubles by std::from_chars.
add_compile_options(
  "$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include ${CMAKE_CURRENT_SOURCE_DIR}/src/web/compat/float_from_chars.h>")

set(GRAFMESS_NATIVE_DIR ${CMAKE_BINARY_DIR}/native)
set(GRAFMESS_FONT_CPP ${GRAFMESS_NATIVE_DIR}/generated/font_data.cpp)
set(GRAFMESS_NATIVE_SAMPLES ${GRAFMESS_NATIVE_DIR}/samples)
set(GRAFMESS_SAMPLE_PICTURES ${GRAFMESS_NATIVE_SAMPLES}/grafmess.pic)
foreach(chart LINEAR LOGX SLANTED LINE2 INDIKAT)
  list(APPEND GRAFMESS_SAMPLE_PICTURES ${GRAFMESS_NATIVE_SAMPLES}/${chart}.PCX)
endforeach()
cmake_host_system_information(RESULT native_jobs QUERY NUMBER_OF_LOGICAL_CORES)
if(native_jobs GREATER 6)
  set(native_jobs 6)  # the outer build runs its own jobs beside it
endif()

ExternalProject_Add(native_tools
  SOURCE_DIR ${CMAKE_SOURCE_DIR}
  BINARY_DIR ${GRAFMESS_NATIVE_DIR}
  # A clean native configuration: no toolchain file, no emulator, only what the tools need.
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DGRAFMESS_BENCH=OFF
             -DGRAFMESS_WINDOW=OFF -DGRAFMESS_FUZZ=OFF
  BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target samples --parallel ${native_jobs}
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${GRAFMESS_FONT_CPP} ${GRAFMESS_SAMPLE_PICTURES}
  INSTALL_COMMAND ""
  USES_TERMINAL_BUILD ON)
