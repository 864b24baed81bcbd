# The recorder reads the camera preview library's device and records the camera
# through the camera capture library.
target_link_libraries(kovacore PUBLIC QuadrivoPreview QuadrivoCapture)
