# GLONE: the general ledger's control file, one record per 2-character id;
# "R0" holds the chart code at positions 154-156, "R9" the interface flag.
record 255
key 0 1/2/text unique fixed
