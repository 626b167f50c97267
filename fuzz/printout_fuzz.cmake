# The emulated printer's fuzz target: cmake -DLABLOX_FUZZ=ON with clang, then
# ./build/printout_escp_fuzz fuzz/corpus/printout_escp
if(LABLOX_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  # The interpreter and renderers are instrumented too, so the fuzzer sees their branches.
  target_compile_options(lablox_printout PRIVATE -fsanitize=fuzzer-no-link,address,undefined)
  add_executable(printout_escp_fuzz ${PROJECT_SOURCE_DIR}/fuzz/printout_escp_fuzz.cpp)
  target_compile_definitions(printout_escp_fuzz PRIVATE LABLOX_FUZZER_ENTRY)
  target_compile_options(printout_escp_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(printout_escp_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(printout_escp_fuzz PRIVATE lablox_printout)
endif()
