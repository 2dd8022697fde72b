# The window system of plain X11: a module the program loads for a window in an X session, with
# Xlib and a few of its extensions only, and a library of the same sources for the tests.
if(NOT GRAFMESS_WINDOW)
  return()
endif()
pkg_check_modules(X11_DISPLAY_LIBS REQUIRED IMPORTED_TARGET x11 xext xrender xkbcommon)
file(GLOB x11_display_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/front/x11/*.cpp)
list(FILTER x11_display_sources EXCLUDE REGEX "/entry\\.cpp$")
add_library(grafmess_x11_objects OBJECT ${x11_display_sources})
set_target_properties(grafmess_x11_objects PROPERTIES POSITION_INDEPENDENT_CODE ON
  CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
target_compile_options(grafmess_x11_objects PRIVATE ${GRAFMESS_WARNINGS})
target_include_directories(grafmess_x11_objects PUBLIC
  $<TARGET_PROPERTY:grafmess_front,INTERFACE_INCLUDE_DIRECTORIES>)
target_link_libraries(grafmess_x11_objects PUBLIC PkgConfig::X11_DISPLAY_LIBS)
add_library(grafmess_x11 STATIC $<TARGET_OBJECTS:grafmess_x11_objects>)
target_link_libraries(grafmess_x11 PUBLIC grafmess_x11_objects)

# Only this folder's code and the X libraries: the module takes nothing from the program.
grafmess_program_module(grafmess-x11 grafmess_front
  ${CMAKE_CURRENT_SOURCE_DIR}/src/front/x11/entry.cpp
  $<TARGET_OBJECTS:grafmess_x11_objects>)
set_target_properties(grafmess-x11 PROPERTIES CXX_VISIBILITY_PRESET hidden
  VISIBILITY_INLINES_HIDDEN ON)
target_link_libraries(grafmess-x11 PRIVATE PkgConfig::X11_DISPLAY_LIBS)
target_link_options(grafmess-x11 PRIVATE -Wl,--no-undefined)
install(TARGETS grafmess-x11 LIBRARY DESTINATION lib/grafmess)
