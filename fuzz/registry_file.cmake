qb_fuzzer(registry_file_fuzz DEPS qb_platform_registry)
# Instrument the reader itself so the fuzzer sees its branches.
target_compile_options(qb_platform_registry PRIVATE -fsanitize=fuzzer-no-link,address,undefined)
