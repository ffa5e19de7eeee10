# KRRECON: bank-book items (one per deposit, check or adjustment).
# Key 0 document number; key 1 cash account + date (MMDDYY); key 2 cash account
# + document number; key 3 cash account + source system. Items of different
# source systems may share a document number, so every key admits duplicates.
record 75
key 0 1/6/text duplicates modifiable
key 1 14/8/text 8/6/text duplicates modifiable
key 2 14/8/text 1/6/text duplicates modifiable
key 3 14/8/text 7/1/text duplicates modifiable
