qb_fuzzer(rtf_reader_fuzz DEPS qb_platform_richtext)
# Instrument the reader itself so the fuzzer sees its branches.
target_compile_options(qb_platform_richtext PRIVATE -fsanitize=fuzzer-no-link,address,undefined)
