# The machine's character generator is made at build time from Debian's free console fonts
# (console-setup-linux's Uni2-VGA fonts, unifont for the glyphs they lack); no font data is
# committed.
set(GRAFMESS_CONSOLE_FONTS /usr/share/consolefonts CACHE PATH "Folder of the Uni2-VGA*.psf.gz fonts")
set(GRAFMESS_UNIFONT_HEX /usr/share/unifont/unifont.hex CACHE FILEPATH "unifont.hex")
find_package(ZLIB REQUIRED)
add_executable(fontgen tools/fontgen/fontgen.cpp src/hw/cp437.cpp)
target_include_directories(fontgen PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
target_link_libraries(fontgen PRIVATE ZLIB::ZLIB)
target_compile_options(fontgen PRIVATE ${GRAFMESS_WARNINGS})
set(GRAFMESS_FONT_CPP ${CMAKE_CURRENT_BINARY_DIR}/generated/font_data.cpp)
add_custom_command(
  OUTPUT ${GRAFMESS_FONT_CPP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/generated
  COMMAND fontgen ${GRAFMESS_CONSOLE_FONTS} ${GRAFMESS_UNIFONT_HEX} ${GRAFMESS_FONT_CPP}
  DEPENDS fontgen
  COMMENT "Making the code page 437 fonts")
