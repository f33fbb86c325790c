# The main-road tests start headless network nodes.
add_dependencies(test_net netnode)
