# KRTYPE: distribution types, one per type code.
record 40
key 0 1/2/text unique fixed
