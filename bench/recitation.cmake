# Random sequences of reader actions against recitation on the fake engine, many more than
# the test runs (--seed=N --sequences=N --actions=N --verbose).
lumara_add_benchmark(recitation_scenarios ${CMAKE_CURRENT_LIST_DIR}/recitation_scenarios.cpp)
target_link_libraries(recitation_scenarios PRIVATE lumara-recitation-scenario Qt6::Widgets)
