# PRKR: pay cheques the payroll module leaves for the bank book. Key 0 document
# number; key 1 cash account + date (MMDDYY); key 2 cash account + document
# number; key 3 cash account. Every key admits duplicates.
record 60
key 0 1/6/text duplicates modifiable
key 1 13/8/text 7/6/text duplicates modifiable
key 2 13/8/text 1/6/text duplicates modifiable
key 3 13/8/text duplicates modifiable
