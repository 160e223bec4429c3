# Writes OUTPUT, the release date of the build in the layout of the release files:
#   [File1]
#   Date=yyyy-mm-dd
# The date is that of the sources' last commit (the committer's day), so that the same sources
# carry the same date whenever and wherever they are built; a build date would make an old
# release built today look newer than a release published yesterday. Sources without their git
# history take SOURCE_DATE_EPOCH, or else today. The file changes only when the date does.
find_package(Git QUIET)
set(date "")
if(GIT_EXECUTABLE)
  execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE_DIR}" log -1 --format=%cs
                  OUTPUT_VARIABLE date OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
if(NOT date MATCHES "^[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]$")
  string(TIMESTAMP date "%Y-%m-%d" UTC)  # honours SOURCE_DATE_EPOCH
endif()
file(CONFIGURE OUTPUT "${OUTPUT}" CONTENT "[File1]\r\nDate=${date}\r\n")
