# The saved-game seed's generator, which a test runs as the build runs it.
add_dependencies(test_universe savegameseed)
