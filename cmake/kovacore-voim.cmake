# The handwriting panel writes through the handwriting library (recognition/voim.h).
target_link_libraries(kovacore PUBLIC voim)
