# The system's code, as the program's core library and the fuzz build both
# compile it: `core_sources` lists every .cpp under src/ and app-config/ of
# `source_root` except tests and program entry points. Whoever includes this
# sets `source_root` first.
file(GLOB_RECURSE core_sources CONFIGURE_DEPENDS ${source_root}/src/*.cpp)
list(FILTER core_sources EXCLUDE REGEX "_test\\.cpp$")
list(FILTER core_sources EXCLUDE REGEX "/src/shell/.*_main\\.cpp$")
list(FILTER core_sources EXCLUDE REGEX "/src/testing/")
# Files the tests compile on their own to show what must not compile.
list(FILTER core_sources EXCLUDE REGEX "/compile_checks/")
# The desktop window's platform layer needs GTK and WebKit: a library of its own.
list(FILTER core_sources EXCLUDE REGEX "/src/shell/gtk/")
# The application configuration lives beside src/ and joins the core.
file(GLOB app_config_sources CONFIGURE_DEPENDS ${source_root}/app-config/*.cpp)
list(FILTER app_config_sources EXCLUDE REGEX "_test\\.cpp$")
list(APPEND core_sources ${app_config_sources})

# Scores are sums of products each rounded to a float: no fused multiply-add.
set_source_files_properties(${source_root}/src/semantic/chunk_set.cpp ${source_root}/src/semantic/cosine.cpp
                            PROPERTIES COMPILE_OPTIONS -ffp-contract=off)
