# The C libraries behind the import's readers, compiled for the browser from Debian's source
# packages (tools/install-deps.sh --tests fetches them): zlib, libpng, giflib and libexif. The
# formats whose libraries are not among them the page decodes itself.
set(GRAFMESS_WEB_LIBRARY_SOURCES /usr/local/src/grafmess-web CACHE PATH
    "Where the sources of zlib, libpng, giflib and libexif are unpacked")

# The one unpacked folder of `package` (its name and version) in the sources' folder.
function(grafmess_web_source out package)
  file(GLOB found LIST_DIRECTORIES true ${GRAFMESS_WEB_LIBRARY_SOURCES}/${package}-*)
  list(FILTER found EXCLUDE REGEX "\\.(tar\\..*|dsc)$")
  list(LENGTH found count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "The browser build needs the unpacked Debian source of ${package} in "
            "${GRAFMESS_WEB_LIBRARY_SOURCES}: tools/install-deps.sh --tests (as root) fetches it, "
            "or -DGRAFMESS_WEB_LIBRARY_SOURCES=... names another folder.")
  endif()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

grafmess_web_source(zlib_dir zlib)
grafmess_web_source(png_dir libpng1.6)
grafmess_web_source(gif_dir giflib)
grafmess_web_source(exif_dir libexif)

# The libraries are other people's code: built as their makers build them, warnings unseen.
set(web_library_options -O2 -w)

add_library(web_zlib STATIC)
foreach(file adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate
        inftrees trees uncompr zutil)
  target_sources(web_zlib PRIVATE ${zlib_dir}/${file}.c)
endforeach()
target_include_directories(web_zlib SYSTEM PUBLIC ${zlib_dir})
target_compile_options(web_zlib PRIVATE ${web_library_options})

# libpng's build-time configuration, as it ships it ready made.
set(png_config ${CMAKE_CURRENT_BINARY_DIR}/png_config)
configure_file(${png_dir}/scripts/pnglibconf.h.prebuilt ${png_config}/pnglibconf.h COPYONLY)
add_library(web_png STATIC)
foreach(file png pngerror pngget pngmem pngpread pngread pngrio pngrtran pngrutil pngset
        pngtrans pngwio pngwrite pngwtran pngwutil)
  target_sources(web_png PRIVATE ${png_dir}/${file}.c)
endforeach()
target_include_directories(web_png SYSTEM PUBLIC ${png_dir} ${png_config})
target_compile_options(web_png PRIVATE ${web_library_options})
target_link_libraries(web_png PUBLIC web_zlib)

add_library(web_gif STATIC)
foreach(file dgif_lib gif_err gif_hash gifalloc openbsd-reallocarray)
  target_sources(web_gif PRIVATE ${gif_dir}/${file}.c)
endforeach()
target_include_directories(web_gif SYSTEM PUBLIC ${gif_dir})
target_compile_options(web_gif PRIVATE ${web_library_options})

# libexif without translations, and the two headers its configure script would write.
set(exif_config ${CMAKE_CURRENT_BINARY_DIR}/exif_config)
file(CONFIGURE OUTPUT ${exif_config}/config.h
     CONTENT "#define GETTEXT_PACKAGE \"libexif-12\"\n#define LOCALEDIR \"\"\n#define HAVE_LOCALTIME_R 1\n")
file(CONFIGURE OUTPUT ${exif_config}/libexif/_stdint.h CONTENT
     "#include <stdint.h>\n")
file(GLOB_RECURSE exif_sources ${exif_dir}/libexif/*.c)
add_library(web_exif STATIC ${exif_sources})
target_include_directories(web_exif SYSTEM PUBLIC ${exif_dir} ${exif_config})
target_include_directories(web_exif PRIVATE ${exif_dir}/libexif)
target_compile_options(web_exif PRIVATE ${web_library_options})
