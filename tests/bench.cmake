# The benchmark keeps building and running: a tiny drawing, one run, JSON out.
if(TARGET tessaly-bench)
  add_test(NAME bench.tiny_drawing
    COMMAND tessaly-bench --objects 2000 --definitions 30 --runs 1 --json)
  set_tests_properties(bench.tiny_drawing PROPERTIES
    PASS_REGULAR_EXPRESSION "\"load_vs_read\"")
endif()
