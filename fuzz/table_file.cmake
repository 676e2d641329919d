qb_fuzzer(table_file_fuzz DEPS qb_platform_db)
# Instrument the reader itself so the fuzzer sees its branches.
target_compile_options(qb_platform_db PRIVATE -fsanitize=fuzzer-no-link,address,undefined)
