# The emulated printer's fuzz targets: cmake -DLABLOX_FUZZ=ON with clang, then for example
# ./build/printout_pdf_fuzz fuzz/corpus/printout_pdf. The interpreter and renderers are
# instrumented by the project-wide fuzz options, so the fuzzers see their branches.
#   printout_escp: the interpreter's state and pages after any stream
#   printout_pdf:  those pages written as a PDF
#   printout_png:  those pages drawn and written as PNG images
if(LABLOX_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  foreach(target printout_escp printout_pdf printout_png)
    add_executable(${target}_fuzz ${PROJECT_SOURCE_DIR}/fuzz/${target}_fuzz.cpp)
    target_compile_definitions(${target}_fuzz PRIVATE LABLOX_FUZZER_ENTRY)
    target_compile_options(${target}_fuzz PRIVATE -fsanitize=fuzzer)
    target_link_options(${target}_fuzz PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${target}_fuzz PRIVATE lablox_printout)
  endforeach()
endif()
