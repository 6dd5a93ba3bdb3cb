# ctest's result lines with the result first and the name last, without the dots that pad every
# name to the longest one: `12/405 Passed  0.02 s  Suite.Name` reads in 80 columns.
/^ *Start +[0-9]+: /d
s/^ *([0-9]+\/[0-9]+) Test +#[0-9]+: ([^ ]+) +\.* *(\*\*\*)?([A-Za-z][^0-9]*[A-Za-z)]) +([0-9.]+) sec$/\1 \4  \5 s  \2/
