# GLCHART.001: the general ledger's chart of accounts for chart code 001
# (the code of the "GL" record of KRONE, or of GLONE's "R0"): the 8-character
# account (main and sub part), its name at positions 9-38.
record 65
key 0 1/8/text unique fixed
