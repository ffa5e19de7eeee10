# GLTRAN: the general ledger's transaction file as the bank book posts into it:
# 75-byte transactions, key 0 account + journal + date + reference.
record 75
key 0 1/8/text 9/2/text 41/6/text 53/6/text duplicates fixed
