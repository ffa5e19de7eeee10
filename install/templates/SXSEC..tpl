# SXSEC.: the suite's user security file, one record per program field
# (8 characters) and option number; position 11 "N" denies, position 12 is
# the access level handed to the program.
record 20
key 0 1/8/text 9/2/int16 unique fixed
