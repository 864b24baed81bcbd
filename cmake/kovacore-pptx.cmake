# The PowerPoint export writes its .pptx as a zip through KArchive in the module ZipEntry
# (main/ZipLibrary), loaded the first time an export is written: the program does not
# link KArchive and the compression libraries it brings.
add_dependencies(kovacore ZipEntry)
