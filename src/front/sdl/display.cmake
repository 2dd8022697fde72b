# The SDL window system: a library for the tests and, made of the same code, the module
# grafmess-window.so that the program loads when it opens a window, so that no other run maps
# SDL. The module holds only this folder's code and SDL: it takes nothing from the program.
find_package(SDL2 REQUIRED)
file(GLOB sdl_display_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
list(FILTER sdl_display_sources EXCLUDE REGEX "/entry\\.cpp$")
add_library(grafmess_sdl_objects OBJECT ${sdl_display_sources})
set_target_properties(grafmess_sdl_objects PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_compile_options(grafmess_sdl_objects PRIVATE ${GRAFMESS_WARNINGS})
target_include_directories(grafmess_sdl_objects PRIVATE
  $<TARGET_PROPERTY:grafmess_front,INTERFACE_INCLUDE_DIRECTORIES>)
target_link_libraries(grafmess_sdl_objects PUBLIC SDL2::SDL2)

add_library(grafmess_sdl_display STATIC $<TARGET_OBJECTS:grafmess_sdl_objects>)
target_link_libraries(grafmess_sdl_display PUBLIC grafmess_front SDL2::SDL2)

grafmess_program_module(grafmess-window grafmess_front ${CMAKE_CURRENT_LIST_DIR}/entry.cpp
  $<TARGET_OBJECTS:grafmess_sdl_objects>)
target_link_libraries(grafmess-window PRIVATE SDL2::SDL2)
target_link_options(grafmess-window PRIVATE -Wl,--no-undefined)
install(TARGETS grafmess-window LIBRARY DESTINATION lib/grafmess)
