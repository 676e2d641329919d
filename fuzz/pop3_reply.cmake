qb_fuzzer(pop3_reply_fuzz DEPS qb_platform_net)
