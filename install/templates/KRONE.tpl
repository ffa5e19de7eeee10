# KRONE: the company's control file, one record per 2-character id
# ("R0" options, "R1" numbering, "GL" ledger interface).
record 255
key 0 1/2/text unique fixed
