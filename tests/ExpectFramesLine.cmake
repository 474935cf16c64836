# Runs the program headless for a number of frames, given on the command line and then by
# MEADOW_FRAMES: each run must end with code 0 and print exactly one line, the frames run and
# the time taken.
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/sanitize/Report.cmake)
foreach(way option environment)
    if(way STREQUAL "option")
        set(frames 30)
        execute_process(COMMAND ${PROGRAM} --frames ${frames}
                        RESULT_VARIABLE code OUTPUT_VARIABLE text ERROR_VARIABLE errors TIMEOUT 60)
    else()
        set(frames 20)
        set(ENV{MEADOW_FRAMES} ${frames})
        execute_process(COMMAND ${PROGRAM} RESULT_VARIABLE code OUTPUT_VARIABLE text ERROR_VARIABLE errors
                        TIMEOUT 60)
    endif()
    meadow_expect_no_sanitizer_report("${code}" "${text}${errors}")
    if(NOT code EQUAL 0)
        message(FATAL_ERROR "${way}: exit code ${code}, wanted 0")
    endif()
    if(NOT text MATCHES "^meadow: ${frames} frames in [0-9]+\\.[0-9][0-9] s\n$")
        message(FATAL_ERROR "${way}: stdout was: ${text}")
    endif()
endforeach()
