# Release files that rebuild bit for bit: the same commit built in another
# folder, at another time, gives the same programs, zips, installers and
# Debian package (scripts/rebuild-release.sh holds it).
#
# - One time for every time stamp a release file carries, the commit's:
#   SOURCE_DATE_EPOCH when it is set, as Debian's tools set it; else the time
#   of the commit checked out; else, in a tree without git, the date of the
#   Debian changelog's newest entry. QORVANE_SOURCE_DATE_EPOCH holds it;
#   CPack (the zips, the .deb) and the installers' build take it from there.
# - No build folder in what is built: the source and build folders are
#   written as "." in debug information and in __FILE__.
# - The Windows programs' PE headers carry no link time.
# - The packages' folders have the same modes whatever the builder's umask.
include_guard(GLOBAL)

if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(QORVANE_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
else()
    execute_process(COMMAND git -C ${PROJECT_SOURCE_DIR} log -1 --format=%ct
        OUTPUT_VARIABLE QORVANE_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
        RESULT_VARIABLE git_status ERROR_QUIET)
    if(NOT git_status EQUAL 0 OR NOT QORVANE_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
        file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/debian/changelog signature REGEX "^ -- " LIMIT_COUNT 1)
        string(REGEX REPLACE "^ -- [^>]*>  " "" changelog_date "${signature}")
        execute_process(COMMAND date -u -d "${changelog_date}" +%s
            OUTPUT_VARIABLE QORVANE_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    endif()
endif()
if(NOT QORVANE_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
    message(FATAL_ERROR "SOURCE_DATE_EPOCH is not a number of seconds: '${QORVANE_SOURCE_DATE_EPOCH}'")
endif()

# The later map wins where both match: the build folder may lie inside the source.
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=. -ffile-prefix-map=${PROJECT_BINARY_DIR}=.)

if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
    add_link_options(-Wl,--no-insert-timestamp)
endif()

# The folders of the packages as a packager's umask leaves them, whatever
# the builder's is.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# CPack reads the time of the files it packs from SOURCE_DATE_EPOCH, and
# writes the zips' times in the local time zone: both set for its run alone.
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/CPackReproducible.cmake CONTENT
"set(ENV{SOURCE_DATE_EPOCH} ${QORVANE_SOURCE_DATE_EPOCH})
set(ENV{TZ} UTC)
")
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackReproducible.cmake)
