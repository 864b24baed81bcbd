# The PowerPoint export writes its .pptx as a zip through KArchive.
find_package(KF5Archive REQUIRED)
target_link_libraries(kovacore PUBLIC KF5::Archive)
