# KRDIST: distribution to G/L. Key 0 document number; key 1 type + account.
# A document has several distribution lines, so both keys admit duplicates.
record 65
key 0 1/6/text duplicates modifiable
key 1 7/2/text 39/8/text duplicates modifiable
