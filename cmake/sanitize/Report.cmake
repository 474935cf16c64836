# What a sanitizer report looks like to the scripts that run a program of the sanitizer build
# (MEADOW_SANITIZE): its own exit code, set in every program's default options
# (SanitizerOptions.cpp), and its text. Included by Sanitize.cmake and by the test scripts.

# Apart from the programs' own codes (0, 1 a fatal error, 2 a wrong command line), so that a
# leak in a run that ends with an error is not taken for that error.
set(MEADOW_SANITIZER_EXIT_CODE 23)
# The first line of a report of AddressSanitizer, LeakSanitizer or UndefinedBehaviorSanitizer,
# and the summary that ends it.
set(MEADOW_SANITIZER_REPORT "ERROR: [A-Za-z]+Sanitizer|SUMMARY: [A-Za-z]+Sanitizer|runtime error: ")

# Fails the calling script when the run ended with the sanitizers' code or its output holds a
# report (a run with the sanitizers' code but a report cut short shows the code alone).
function(meadow_expect_no_sanitizer_report code output)
    if(code EQUAL MEADOW_SANITIZER_EXIT_CODE
       OR output MATCHES "${MEADOW_SANITIZER_REPORT}")
        message(FATAL_ERROR "a sanitizer reported (exit code ${code}); the output was:\n${output}")
    endif()
endfunction()
