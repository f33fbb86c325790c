# The glue tests read the verifier key "kver.kp" of the data folder.
add_dependencies(test_glue ov_key_data)
