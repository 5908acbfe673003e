# SPDX-License-Identifier: MIT
# SKETRA_SANITIZE: the whole tree (program, libraries, tools, tests) built
# with AddressSanitizer and UndefinedBehaviorSanitizer, in a build folder of
# its own (scripts/test-sanitized makes build-asan). Any report ends the
# process that made it, so a test that meets one fails.
option(SKETRA_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

if(SKETRA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  # What the sanitizers are told when the tests run them: stop at the first
  # report with its stack; leaks that libraries outside the project make and
  # never free are named one library each in lsan.supp.
  set(SKETRA_SANITIZER_ENVIRONMENT
    "ASAN_OPTIONS=abort_on_error=0:detect_stack_use_after_return=0:strict_string_checks=0"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
    "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/lsan.supp:print_suppressions=0")
  # The sanitized code runs several times slower: a test program gets the
  # time that takes (the real drawings' test alone needs 4–5 minutes).
  set(SKETRA_TEST_TIMEOUT 1200)
else()
  set(SKETRA_SANITIZER_ENVIRONMENT "")
  set(SKETRA_TEST_TIMEOUT 300)
endif()
