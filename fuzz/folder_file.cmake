qb_fuzzer(folder_file_fuzz DEPS qb_data)
# Instrument the reader itself so the fuzzer sees its branches.
target_compile_options(qb_data PRIVATE -fsanitize=fuzzer-no-link,address,undefined)
