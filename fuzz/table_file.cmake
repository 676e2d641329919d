qb_fuzzer(table_file_fuzz DEPS qb_platform_db)
