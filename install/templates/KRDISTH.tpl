# KRDISTH: distribution history, the layout and keys of KRDIST.
record 65
key 0 1/6/text duplicates modifiable
key 1 7/2/text 39/8/text duplicates modifiable
