# The recorder loads the camera libraries the first time a camera is needed, through the
# module CameraEntry (recording/CameraLibraries): they are built beside the program, not
# linked to it, so FFmpeg and its libraries stay out of the program's start.
add_dependencies(kovacore CameraEntry)
