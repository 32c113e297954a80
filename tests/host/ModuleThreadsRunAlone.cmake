# The module-threads test counts how often the plug-ins' threads wake up, and other tests' work
# (their windows on the shared X display) wakes them too: it runs while no other test does.
set_tests_properties(ModuleThreads.SleepWhileLoadedAndPreparedAsModulesComeAndGo PROPERTIES RUN_SERIAL ON)
