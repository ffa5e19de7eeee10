# LOCKFILE: the suite's lock file: token records 130, 132, 134 and 136 (only
# their record lock matters), each followed by its holder record (token + 1:
# user, station and the text of the menu item that took the token).
record 50
key 0 1/2/int16 unique fixed
