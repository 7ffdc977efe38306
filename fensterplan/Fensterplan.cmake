# Included by every folder that builds on the plan of the window: defines the
# target fensterplan once, wherever it is first asked for.
if(NOT TARGET fensterplan)
    add_subdirectory(${CMAKE_CURRENT_LIST_DIR} ${PROJECT_BINARY_DIR}/fensterplan)
endif()
