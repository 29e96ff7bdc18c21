# The benchmark keeps building and running: a tiny drawing, one run, JSON out. The
# JSON is printed only when every step (load, both ways of counting agreeing, save)
# succeeded. The drawing read back must really nest: placements inside definitions and
# a block tree that reaches below its top level: the tiny drawing's 40 placements at
# the top alone would make 40 nodes, with the nested ones they make a few hundred.
if(TARGET tessaly-bench)
  add_test(NAME bench.tiny_drawing
    COMMAND tessaly-bench --objects 2000 --definitions 30 --runs 1 --json)
  set_tests_properties(bench.tiny_drawing PROPERTIES
    PASS_REGULAR_EXPRESSION "\"placements_in_definitions\": [1-9][0-9]*,[^}]*\"tree_nodes\": [1-9][0-9][0-9]+,.*\"load_vs_read\": [0-9.e+-]+,.*\"load_warm_vs_read_warm\": [0-9.e+-]+,.*\"peak_memory_vs_file_size\": [0-9.e+-]+")
  # The memory case, tiny: a drawing of empty block definitions loads whole in a child
  # and its peak memory is reported (at this size the program itself dominates).
  add_test(NAME bench.empty_definitions
    COMMAND tessaly-bench --empty-definitions 70000 --json)
  set_tests_properties(bench.empty_definitions PROPERTIES
    PASS_REGULAR_EXPRESSION "\"empty_definitions\": 70000,.*\"peak_memory_vs_file_size\": [0-9.e+-]+")
endif()
# Built with the painting library, it also renders the drawing to PNG as tessaly-cli
# render does and gives the render_vs_load figure.
if(TARGET tessaly-bench AND TARGET tessaly_paint)
  add_test(NAME bench.render
    COMMAND tessaly-bench --objects 2000 --definitions 30 --runs 1 --json)
  set_tests_properties(bench.render PROPERTIES
    PASS_REGULAR_EXPRESSION "\"objects_drawn\": [1-9][0-9]*,.*\"render_png_ms\": [0-9.e+-]+,.*\"render_vs_load\": [0-9.e+-]+")
endif()
