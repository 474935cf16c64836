# Started without a display that answers and without MEADOW_HEADLESS=1, the program says so and
# ends with code 1 at once, instead of running unseen on SDL's offscreen driver until killed.
# Each row gives DISPLAY, WAYLAND_DISPLAY, MEADOW_HEADLESS and SDL_VIDEODRIVER: a value, "empty"
# or "unset"; "stale" is a display no server holds, as a terminal left from an ended session has.
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/sanitize/Report.cmake)
file(MAKE_DIRECTORY ${WORK}/user)
set(ENV{MEADOW_USER_DIR} ${WORK}/user)
set(stale_display "")
foreach(number RANGE 150 250)
    if(NOT EXISTS /tmp/.X11-unix/X${number} AND NOT EXISTS /tmp/.X${number}-lock)
        set(stale_display ":${number}")
        break()
    endif()
endforeach()
if(stale_display STREQUAL "")
    message(FATAL_ERROR "no free display number between 150 and 250")
endif()
# With a stale DISPLAY SDL falls back to its offscreen driver unless told the driver: then x11
# cannot start, and dummy and offscreen start but show nothing. "gone" is a Wayland socket that
# is not there.
foreach(row "unset unset unset unset" "empty empty unset unset" "unset unset 0 unset" "stale unset unset unset"
            "stale empty unset unset" "stale unset unset x11" "stale unset unset dummy" "stale unset unset offscreen"
            "unset gone unset unset" "stale gone unset unset")
    string(REPLACE " " ";" values "${row}")
    foreach(name DISPLAY WAYLAND_DISPLAY MEADOW_HEADLESS SDL_VIDEODRIVER)
        list(POP_FRONT values value)
        if(value STREQUAL "unset")
            unset(ENV{${name}})
        elseif(value STREQUAL "empty")
            set(ENV{${name}} "")
        elseif(value STREQUAL "stale")
            set(ENV{${name}} "${stale_display}")
        elseif(value STREQUAL "gone")
            set(ENV{${name}} "meadow-no-such-socket")
        else()
            set(ENV{${name}} "${value}")
        endif()
    endforeach()
    execute_process(COMMAND ${PROGRAM} WORKING_DIRECTORY ${WORK} RESULT_VARIABLE code OUTPUT_VARIABLE out
                    ERROR_VARIABLE text TIMEOUT 20)
    meadow_expect_no_sanitizer_report("${code}" "${out}${text}")
    set(what "DISPLAY, WAYLAND_DISPLAY, MEADOW_HEADLESS, SDL_VIDEODRIVER ${row} (stale: ${stale_display})")
    if(NOT code EQUAL 1)
        message(FATAL_ERROR "${what}: exit code ${code}, wanted 1")
    endif()
    # Only where a Wayland display is named may its library say first why it could not start
    # (libwayland without a runtime folder); no other driver is tried.
    set(before "^")
    if(row MATCHES "^[^ ]+ gone")
        set(before "(^|\n)")
    endif()
    if(NOT text MATCHES "${before}meadow: no display \\(DISPLAY and WAYLAND_DISPLAY are unset or name none that answers\\); use MEADOW_HEADLESS=1 MEADOW_FRAMES=N to run without one\\.\n$")
        message(FATAL_ERROR "${what}: stderr was: ${text}")
    endif()
endforeach()
