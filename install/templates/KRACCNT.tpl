# KRACCNT: cash accounts, one per account number.
record 55
key 0 1/8/text unique fixed
