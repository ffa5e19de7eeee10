# ARKR: deposits the receivables module leaves for the bank book. Key 0
# document number (5 characters); key 1 cash account + date (MMDDYY); key 2
# cash account + document number; key 3 cash account. Every key admits
# duplicates.
record 60
key 0 1/5/text duplicates modifiable
key 1 12/8/text 6/6/text duplicates modifiable
key 2 12/8/text 1/5/text duplicates modifiable
key 3 12/8/text duplicates modifiable
