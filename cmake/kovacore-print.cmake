# The board prints through Qt Print Support in the module PrintEntry (main/PrintLibrary),
# loaded the first time something is printed: the program does not link it.
add_dependencies(kovacore PrintEntry)
