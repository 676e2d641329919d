qb_fuzzer(folder_file_fuzz DEPS qb_data)
