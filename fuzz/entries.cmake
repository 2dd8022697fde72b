# The fuzz targets' entries, also linked by the tests that replay the seeds and the findings.
add_library(grafmess_fuzz_pcx_entry STATIC ${CMAKE_CURRENT_LIST_DIR}/pcx_readers.cpp)
add_library(grafmess_fuzz_script_entry STATIC ${CMAKE_CURRENT_LIST_DIR}/script_readers.cpp)
add_library(grafmess_fuzz_import_entry STATIC ${CMAKE_CURRENT_LIST_DIR}/import_readers.cpp)
target_link_libraries(grafmess_fuzz_pcx_entry PUBLIC grafmess_picture)
target_link_libraries(grafmess_fuzz_script_entry PUBLIC grafmess_front)
target_link_libraries(grafmess_fuzz_import_entry PUBLIC grafmess_import)
# poppler's set-up, kept for the whole run (see import_readers.cpp).
target_link_libraries(grafmess_fuzz_import_entry PRIVATE PkgConfig::IMPORT_LIBS)
foreach(entry grafmess_fuzz_pcx_entry grafmess_fuzz_script_entry grafmess_fuzz_import_entry)
  target_include_directories(${entry} PUBLIC ${CMAKE_CURRENT_LIST_DIR})
  target_compile_options(${entry} PRIVATE ${GRAFMESS_WARNINGS})
endforeach()
