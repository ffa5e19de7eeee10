# SXPRNTR.: the suite's printer definitions (name, device, page length,
# driver file or control codes), read in key order; empty, the menu uses its
# built-in printer.
record 255
key 0 1/2/text unique fixed
