qb_fuzzer(smtp_reply_fuzz DEPS qb_platform_net)
