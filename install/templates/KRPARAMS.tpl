# KRPARAMS: saved parameter sets of the reports, keyed by the report number,
# the sequence digit (positions 252-254) and the set's key (1-2); key 1 is the
# description.
record 255
key 0 252/3/text 1/2/text unique fixed
key 1 3/25/text duplicates modifiable
