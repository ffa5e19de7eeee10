# KRTRAN: manual transactions not yet posted. Key 0 document number; key 1
# account + date (MMDDYY); key 2 account + document number. The lines of one
# document share its number, so every key admits duplicates.
record 60
key 0 1/6/text duplicates modifiable
key 1 45/8/text 7/6/text duplicates modifiable
key 2 45/8/text 1/6/text duplicates modifiable
